/*
 * Looks up widgets by name on a GUI that may be null, and logs every miss with the same words.
 */
#include "PL_FrontEndWidgets.h"

#include "QC_Debug.h"
#include "QG_Gui.h"

QG_Widget* PL_FrontEndWidgets::FindBase(QG_Gui* aGui, const char* aName)
{
	QG_Widget* widget = aGui ? aGui->GetBaseWidget(aName, true) : nullptr;
	if (!widget)
		LogMissing(aName);
	return widget;
}

void PL_FrontEndWidgets::LogMissing(const char* aName)
{
	QC_ERROR("Failed to find widget '%s'", aName);
}
