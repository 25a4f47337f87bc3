// PLP_DominationBar_StandIn: the in-game domination bar widget until the
// in-game HUD exists. A GUI file may place it; it is set up from its
// definition like any widget and draws nothing of its own.
//
// Threads: the main thread, under the GUI lock.
#pragma once

#include "QG_Widget.h"

class PLP_DominationBar_StandIn : public QG_Widget
{
public:
	PLP_DominationBar_StandIn(s32 anId, QG_Gui* aGui) : QG_Widget(anId, aGui) {}
};
