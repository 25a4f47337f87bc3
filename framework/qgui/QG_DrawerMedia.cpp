#include "QG_DrawerMedia.h"

QG_DrawerModel* (*QG_DrawerModel::ourGetModel)(const char* aFileName) = nullptr;
QG_DrawerVideo* (*QG_DrawerVideo::ourGetVideo)(const char* aFileName) = nullptr;
bool QG_DrawerVideo::ourGlobalPauseFlag = false;
