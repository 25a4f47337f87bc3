/*
 * Keeps a bounded history of text lines and mirrors it into a list widget while the screen is
 * shown. AddLine, Toggle and Activate all go through PrivRefreshHistory, which does nothing while
 * the screen is hidden.
 */
#include "PL_PythonDebugHandler.h"

#include "PL_FrontEndWidgets.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextList.h"

PL_PythonDebugHandler::PL_PythonDebugHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "PythonDebug")
{
	ourInstance = this;
}

PL_PythonDebugHandler::~PL_PythonDebugHandler()
{
	// A handler created later has taken over the instance, and destroying an older one must not
	// clear it.
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool PL_PythonDebugHandler::Toggle()
{
	if (myIsShownFlag)
	{
		// The keyboard focus does not stay on a list that is going.
		QG_TextList* list = myGui ? myGui->GetWidget<QG_TextList>("DebugHistory", true) : nullptr;
		if (list && myManager->IsFocusWidget(list))
			myManager->DropFocus(list);
		(void)myManager->DeactivateGui(myGuiId);
		myIsShownFlag = false;
	}
	else
		(void)myManager->ActivateGui(myGuiId, QG_Event::NoGuiId());
	// Activate is what sets the shown flag, so an activation that does not reach it leaves Toggle
	// returning false.
	PrivRefreshHistory();
	return myIsShownFlag;
}

void PL_PythonDebugHandler::AddLine(const char16_t* aText)
{
	myHistory.emplace_back(aText ? aText : u"");
	while (myHistory.size() > MAX_LINES)
		myHistory.pop_front();
	PrivRefreshHistory();
}

void PL_PythonDebugHandler::PrivRefreshHistory()
{
	if (!myIsShownFlag || !myGui)
		return;
	QG_TextList* list = nullptr;
	if (!PL_FrontEndWidgets::Find(myGui, "DebugHistory", list))
		return;
	// The list is rebuilt whole, so lines dropped from the history vanish from it too.
	list->Clear();
	for (const std::u16string& line : myHistory)
		(void)list->AddItem(0xff000000u, 0, line.c_str());
}

bool PL_PythonDebugHandler::Activate()
{
	myIsShownFlag = true;
	PrivRefreshHistory();
	return true;
}

bool PL_PythonDebugHandler::Deactivate()
{
	myIsShownFlag = false;
	return true;
}

bool PL_PythonDebugHandler::HandleEvent(QG_Event& /*anEvent*/)
{
	return true;
}
