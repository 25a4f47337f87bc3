/*
 * Builds and copies input events, and passes a handler's requests to open or close a GUI on to the
 * manager, with the event's GUI as the one asking or being closed.
 */
#include "QG_Event.h"

#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_Widget.h"

s32 QG_Event::NoGuiId()
{
	static const s32 ourNoGuiId = s32(QC_HashString("QG_NOTAGUI"));
	return ourNoGuiId;
}

QG_Event::QG_Event(QG_Manager* aManager, QG_Device* aDevice)
	: myManager(aManager), myDevice(aDevice), myGuiId(NoGuiId())
{
}

// The fields not listed here fall back to their initialisers in the class, while the assignment
// below has to reset them by hand; a new field needs handling in both.
QG_Event::QG_Event(const QG_Event& anOther)
	: mySuspendedFlag(anOther.mySuspendedFlag), myPressedWidget(anOther.myPressedWidget),
	  myNewPressedWidget(anOther.myNewPressedWidget), myManager(anOther.myManager), myDevice(anOther.myDevice),
	  myGuiId(anOther.myGuiId)
{
}

QG_Event& QG_Event::operator=(const QG_Event& anOther)
{
	myWidgetId = 0;
	myFlags = 0;
	mySuspendedFlag = anOther.mySuspendedFlag;
	myPressedWidget = anOther.myPressedWidget;
	myNewPressedWidget = anOther.myNewPressedWidget;
	myManager = anOther.myManager;
	myDevice = anOther.myDevice;
	myOverListFlag = false;
	myGuiId = anOther.myGuiId;
	return *this;
}

void QG_Event::ActivateGui(s32 aGuiId)
{
	if (aGuiId == NoGuiId())
		return;
	if (!myManager->ActivateGui(aGuiId, myGuiId))
		QC_LOG("QG_Event::ActivateGui(const int aGuiId): failed to activate '%d'", aGuiId);
}

void QG_Event::DeactivateCurrentGui()
{
	// The focus is cleared before the deactivation and directly in the manager, so it stays
	// cleared even when the deactivation fails.
	QG_Widget* focus = myManager->myFocusWidget;
	if (focus && focus->IsInGui(myGuiId))
		myManager->myFocusWidget = nullptr;
	if (!myManager->DeactivateGuiInternal(myGuiId, true))
		QC_LOG("QG_Event::DeactivateCurrentGui(): failed to deactivate '%d'", myGuiId);
}
