#include "playback/player_library.h"

PlayerLibrary thePlayer;

PlayerLibrary::PlayerLibrary() : module(0), open(NULL), status(PlayerBound) {}

PlayerLibrary::~PlayerLibrary() {
  // A library still loaded at exit is freed once; nothing else changes.
  if (module > 32) FreeLibrary(module);
}

template <typename Proc>
static void Bind(Proc *slot, uint16_t module, LPCSTR name) {
  *slot = reinterpret_cast<Proc>(GetProcAddress(module, name));
}

void LoadPlayerLibrary(PlayerLibrary *player) {
  HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));

  player->module = LoadLibrary(PLAYER_LIBRARY_NAME);
  if (player->module <= 32) {
    player->status = PlayerLoadFailed;
    SetCursor(previous);
    return;
  }
  // All seven are looked up, also after one is missing.
  Bind(&player->open, player->module, "OA_OPEN");
  Bind(&player->close, player->module, "OA_CLOSE");
  Bind(&player->play, player->module, "OA_PLAY");
  Bind(&player->stop, player->module, "OA_STOP");
  Bind(&player->pause, player->module, "OA_PAUSE");
  Bind(&player->audio, player->module, "OA_AUDIO");
  Bind(&player->yield, player->module, "OA_YIELD");
  if (player->open && player->close && player->play && player->stop && player->pause && player->audio && player->yield)
    player->status = PlayerBound;
  else
    player->status = PlayerEntryMissing;
  SetCursor(previous);
}

void UnloadPlayerLibrary(PlayerLibrary *player) {
  if (player->module > 32) FreeLibrary(player->module);
  player->module = 0;
  player->open = NULL;
  player->close = NULL;
  player->play = NULL;
  player->stop = NULL;
  player->pause = NULL;
  player->audio = NULL;
  player->yield = NULL;
}
