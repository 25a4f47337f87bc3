// PL_MiniMapFeed: the in-game minimap's widget fed until the minimap screen
// exists. Once per match frame: the "MiniMap" GUI's widget "myMiniMap" is
// loaded on first use with the renderer's data files (its surfaces) and the
// map's "myMinimapData" (its picture and settings), and is given the dots of
// the units the view sees; a left press of the view's cursor on it moves the
// view's current camera there, "myCameraMiniMapOffsetDistance" of the
// camera manager's settings behind the point (TVNP_MiniMapHandler_StandIn).
//
// Main thread only.
#pragma once

class PLP_Player;
class QG_Manager;

// False when there is no minimap widget or it cannot be loaded (logged once
// per widget).
bool PL_FeedMiniMap(QG_Manager* aManager, PLP_Player& aView);
