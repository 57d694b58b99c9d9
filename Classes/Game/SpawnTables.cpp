#include "Game/SpawnSource.h"

namespace {
SpawnTables* g_installed = nullptr;
}

// The game data's tables; defined beside the data adapter.
SpawnTables* gameSpawnTables();

SpawnTables* SpawnTables::current() { return g_installed ? g_installed : gameSpawnTables(); }
void SpawnTables::install(SpawnTables* tables) { g_installed = tables; }
