// ScreenTable: the one table of the game's screens: layer id, class name and how to create it.
// CLayerManager::createUI builds screens from it; every row has its factory.
#pragma once

#include <span>

class CBaseUI;

struct tagScreenRow {
  int id;                // the layer id (LayerIds.h)
  const char* name;      // the screen's class
  CBaseUI* (*create)();
};

// Every id that names a screen, in increasing order; 11, 24, 34, 38 and 40 have no row.
std::span<const tagScreenRow> screenTable();
// The row of `id`, or null for the ids that name no screen.
const tagScreenRow* findScreen(int id);
