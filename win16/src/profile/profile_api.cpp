#include "profile/profiles.h"
#include "system.h"
#include "win16/profile.h"

namespace {
// The system's own settings file, where the non-private functions work.
constexpr const char *kWinIni = "win.ini";

win16::Profiles &profiles() { return win16::System::get().profiles(); }
}  // namespace

int WINAPI GetPrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault, LPSTR lpszReturnBuffer,
                                   int cbReturnBuffer, LPCSTR lpszFilename) {
  return profiles().get_string(lpszFilename, lpszSection, lpszEntry, lpszDefault, lpszReturnBuffer, cbReturnBuffer);
}

UINT WINAPI GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault, LPCSTR lpszFilename) {
  return profiles().get_int(lpszFilename, lpszSection, lpszEntry, nDefault);
}

BOOL WINAPI WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString, LPCSTR lpszFilename) {
  return profiles().write_string(lpszFilename, lpszSection, lpszEntry, lpszString);
}

int WINAPI GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault, LPSTR lpszReturnBuffer,
                            int cbReturnBuffer) {
  return profiles().get_string(kWinIni, lpszSection, lpszEntry, lpszDefault, lpszReturnBuffer, cbReturnBuffer);
}

UINT WINAPI GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
  return profiles().get_int(kWinIni, lpszSection, lpszEntry, nDefault);
}

BOOL WINAPI WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString) {
  return profiles().write_string(kWinIni, lpszSection, lpszEntry, lpszString);
}
