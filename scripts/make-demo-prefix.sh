#!/usr/bin/env bash
# Makes a small demo Windows environment afresh and prints its folder: CorelDRAW 9, 12 and 13
# installed, their workspace folders and files, their per-user keys and preferences, and the
# user's shell folders. The hives are written in Wine's own text format.
set -euo pipefail
dir=${1:-$(mktemp -d "${TMPDIR:-/tmp}/zorvin-demo.XXXXXX")}
rm -rf "$dir"
mkdir -p "$dir/dosdevices" "$dir/drive_c"
ln -s ../drive_c "$dir/dosdevices/c:"
ln -s / "$dir/dosdevices/z:"

user=demo
home="C:\\\\users\\\\$user"
ws_root="drive_c/users/$user/AppData/Roaming/Corel"
now=$(date +%s)
stamp="$now
#time=1db4c2e5f6a7b80"

s='\\'   # the key separator as a hive writes it
key() { printf '\n[%s] %s\n' "$1" "$stamp"; }

{
  printf 'WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n'
  base='Software\\Wow6432Node\\Corel\\CorelDRAW'
  key "$base${s}9.0"
  printf '"Destination"="C:\\\\Program Files\\\\Corel\\\\Graphics9"\n"Language"="CHS"\n'
  key "$base${s}9.0${s}Setup"
  printf '"Installed"="Yes"\n'
  for v in 12 13; do
    key "$base${s}$v.0"
    printf '"Destination"="C:\\\\Program Files\\\\Corel\\\\CorelDRAW Graphics Suite %s"\n"Language"="CHS"\n' "$v"
    key "$base${s}$v.0${s}CorelDRAW"
    printf '"Destination"="C:\\\\Program Files\\\\Corel\\\\CorelDRAW Graphics Suite %s\\\\Programs"\n' "$v"
    key "$base${s}$v.0${s}Setup"
    printf '"Installed"="Yes"\n'
  done
} > "$dir/system.reg"

{
  printf 'WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n#arch=win64\n'
  base='Software\\Corel\\CorelDRAW'
  key "$base${s}9"
  printf '"LastWorkspaceUsed"="%s\\\\AppData\\\\Roaming\\\\Corel\\\\Graphics9\\\\Workspace\\\\_def"\n' "$home"
  for v in 12 13; do
    key "$base${s}$v.0${s}CorelDRAW"
    printf '"LastWorkspaceUsed"="%s\\\\AppData\\\\Roaming\\\\Corel\\\\Graphics%s\\\\Workspace\\\\_def"\n' "$home" "$v"
    prefs="$base${s}$v.0${s}CorelDRAW${s}Application Preferences"
    key "$prefs"
    printf '"LastVersion"="%s.0"\n' "$v"
    key "$prefs${s}Bitmap Tile Manager"
    printf '"TileMgrPrimeDisk"="C:"\n"TileMgrSecDisk"="C:"\n'
    key "$prefs${s}Options - Advanced"
    printf '"MakeBackupOnSave"="1"\n'
    key "$prefs${s}Options - General"
    printf '"StartUpAppDisplay"="0"\n'
  done
  key 'Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders'
  printf '"AppData"="%s\\\\AppData\\\\Roaming"\n' "$home"
  printf '"Desktop"="%s\\\\Desktop"\n' "$home"
  printf '"Programs"="%s\\\\AppData\\\\Roaming\\\\Microsoft\\\\Windows\\\\Start Menu\\\\Programs"\n' "$home"
  printf '"Start Menu"="%s\\\\AppData\\\\Roaming\\\\Microsoft\\\\Windows\\\\Start Menu"\n' "$home"
} > "$dir/user.reg"

for v in 9 12 13; do
  ws="$dir/$ws_root/Graphics$v/Workspace"
  mkdir -p "$ws"
  for f in CorelDRAW.ini FiltMan.ini cdrdcks.cfg cdrmenu.cfg cdrrols.cfg cdrsbar.cfg; do
    printf '; CorelDRAW %s workspace file\r\n' "$v" > "$ws/$f"
  done
done
mkdir -p "$dir/drive_c/users/$user/Desktop" \
         "$dir/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs" \
         "$dir/drive_c/users/$user/AppData/Roaming/Microsoft/Internet Explorer/Quick Launch"
echo "$dir"
