// TVNP_FindScreenWidget: a match screen's lookup of one widget of its GUI by
// name and type. A missing widget logs "Failed to find widget '%s'", one of
// another type that it is not of the type the screen needs; either clears
// aFoundFlag, so that a screen tries every name before it judges.
// TVNP_CloseScreenGui: a screen's GUI closes, the keyboard focus dropped
// when it lies in that GUI.
//
// Main thread only.
#pragma once

#include "QC_Debug.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_Widget.h"

template <typename W>
void TVNP_FindScreenWidget(QG_Gui* aGui, const char* aName, W*& aWidgetOut, bool& aFoundFlag)
{
	QG_Widget* widget = aGui ? aGui->GetBaseWidget(aName, true) : nullptr;
	if (!widget)
		QC_ERROR("Failed to find widget '%s'", aName);
	aWidgetOut = dynamic_cast<W*>(widget);
	if (aWidgetOut)
		return;
	if (widget)
		QC_ERROR("Widget '%s' is not of the type its screen needs", aName);
	aFoundFlag = false;
}

inline void TVNP_CloseScreenGui(QG_Manager* aManager, s32 aGuiId)
{
	if (!aManager)
		return;
	QG_Gui* gui = aManager->GetGuiById(aGuiId);
	for (s32 i = 0; gui && i < gui->GetWidgetCount(); ++i)
	{
		QG_Widget* widget = gui->GetWidgetAt(i);
		if (aManager->IsFocusWidget(widget))
			aManager->DropFocus(widget);
	}
	(void)aManager->DeactivateGui(aGuiId);
}
