// QG_CustomDraw: a widget whose drawing a subclass does when the GUI drawer
// renders its queue (in drawer order, under the renderer's device lock): its
// Draw queues a custom draw command instead of a prefab or image.
// QG_CustomDrawer: a one-operation drawing callback the drawer holds.
#pragma once

#include "QG_Widget.h"

class QG_CustomDraw : public QG_Widget
{
public:
	QG_CustomDraw(s32 anId, QG_Gui* aGui) : QG_Widget(anId, aGui) {}

	// Queues the rectangle, this widget and myCustomFlag with the drawer.
	void Draw() override;
	// Called by the drawer at its flush; draws nothing here.
	virtual void DrawCustom(bool aCustomFlag);

	bool myCustomFlag = true;
};

class QG_CustomDrawer
{
public:
	virtual ~QG_CustomDrawer() {}
	virtual void Draw(void* anArgument) = 0;
};
