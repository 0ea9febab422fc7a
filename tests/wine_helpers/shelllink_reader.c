/* Test helper, run under Wine: loads a .lnk through the system's shell link object and prints
 * what the system reads back, as hex bytes so that any code page survives the pipe:
 *   path=<ANSI hex> args=<ANSI hex> dir=<ANSI hex> wpath=<UTF-16LE hex> wdir=<UTF-16LE hex>
 * one field per line. Usage: shelllink_reader.exe <link path, Windows form> */
#define COBJMACROS
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <stdio.h>

static void put_hex(const char *name, const void *data, size_t len) {
  const unsigned char *p = (const unsigned char *)data;
  size_t i;
  printf("%s=", name);
  for (i = 0; i < len; ++i) printf("%02x", p[i]);
  printf("\n");
}

int wmain(int argc, wchar_t **argv) {
  IShellLinkA *link = NULL;
  IShellLinkW *linkW = NULL;
  IPersistFile *file = NULL;
  char buf[MAX_PATH * 2];
  WCHAR wbuf[MAX_PATH * 2];
  HRESULT hr;
  if (argc != 2) {
    fprintf(stderr, "usage: shelllink_reader <link>\n");
    return 2;
  }
  CoInitialize(NULL);
  hr = CoCreateInstance(&CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, &IID_IShellLinkA, (void **)&link);
  if (FAILED(hr)) {
    printf("error=create %08lx\n", (unsigned long)hr);
    return 1;
  }
  IShellLinkA_QueryInterface(link, &IID_IPersistFile, (void **)&file);
  IShellLinkA_QueryInterface(link, &IID_IShellLinkW, (void **)&linkW);
  hr = IPersistFile_Load(file, argv[1], STGM_READ);
  if (FAILED(hr)) {
    printf("error=load %08lx\n", (unsigned long)hr);
    return 1;
  }
  buf[0] = 0;
  IShellLinkA_GetPath(link, buf, sizeof buf, NULL, SLGP_RAWPATH);
  put_hex("path", buf, strlen(buf));
  buf[0] = 0;
  IShellLinkA_GetArguments(link, buf, sizeof buf);
  put_hex("args", buf, strlen(buf));
  buf[0] = 0;
  IShellLinkA_GetWorkingDirectory(link, buf, sizeof buf);
  put_hex("dir", buf, strlen(buf));
  wbuf[0] = 0;
  IShellLinkW_GetPath(linkW, wbuf, MAX_PATH * 2, NULL, SLGP_RAWPATH);
  put_hex("wpath", wbuf, lstrlenW(wbuf) * sizeof(WCHAR));
  wbuf[0] = 0;
  IShellLinkW_GetWorkingDirectory(linkW, wbuf, MAX_PATH * 2);
  put_hex("wdir", wbuf, lstrlenW(wbuf) * sizeof(WCHAR));
  printf("acp=%u\n", GetACP());
  IShellLinkW_Release(linkW);
  IPersistFile_Release(file);
  IShellLinkA_Release(link);
  CoUninitialize();
  return 0;
}
