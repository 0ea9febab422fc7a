/* Test helper run under Wine: applies WritePrivateProfileStringA calls to one profile file so
 * that a test can compare Wine's bytes with ours.
 *
 *   profile_writer.exe FILE [SECTION KEY VALUE]... [-- FILE [SECTION KEY VALUE]...]...
 *
 * Every argument but "--" is hex text of the bytes to pass (so code page 936 bytes survive the
 * command line untouched); a lone "-" passes NULL. Several files can be done in one run, since
 * starting Wine is slow. For each call one line "ok" or "fail <error>" goes to stdout; the exit
 * code is the number of failed calls. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/* Decodes hex text; NULL for "-". Exits on malformed input. */
static char* Decode(const char* hex) {
  size_t n = strlen(hex), i;
  char* out;
  if (strcmp(hex, "-") == 0) return NULL;
  if (n % 2) {
    fprintf(stderr, "odd hex length: %s\n", hex);
    exit(100);
  }
  out = (char*)malloc(n / 2 + 1);
  for (i = 0; i < n / 2; ++i) {
    int hi = HexValue(hex[2 * i]), lo = HexValue(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) {
      fprintf(stderr, "bad hex: %s\n", hex);
      exit(100);
    }
    out[i] = (char)(hi * 16 + lo);
  }
  out[n / 2] = 0;
  return out;
}

int main(int argc, char** argv) {
  int i = 1, failed = 0;
  while (i < argc) {
    char* file = Decode(argv[i++]);
    for (; i < argc && strcmp(argv[i], "--") != 0; i += 3) {
      if (i + 2 >= argc) {
        fprintf(stderr, "usage: profile_writer FILE [SECTION KEY VALUE]... [-- FILE ...]...\n");
        return 100;
      }
      SetLastError(0);
      if (WritePrivateProfileStringA(Decode(argv[i]), Decode(argv[i + 1]), Decode(argv[i + 2]), file)) {
        printf("ok\n");
      } else {
        printf("fail %lu\n", (unsigned long)GetLastError());
        ++failed;
      }
    }
    if (i < argc) ++i; /* the "--" */
  }
  fflush(stdout);
  return failed;
}
