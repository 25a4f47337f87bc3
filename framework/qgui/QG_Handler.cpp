/*
 * Ties a handler's lifetime to its entries in the manager: constructors register, destructors
 * unregister. ActivateWithGui binds the GUI around the handler's own Activate.
 */
#include "QG_Handler.h"

#include "QC_Hash.h"
#include "QG_Gui.h"
#include "QG_Manager.h"

QG_Handler::QG_Handler(QG_Manager* aManager, const char* aGuiName)
	: QG_Handler(aManager, s32(QC_HashString(aGuiName)))
{
}

QG_Handler::QG_Handler(QG_Manager* aManager, s32 aGuiId) : myManager(aManager), myGuiId(aGuiId)
{
	// A second handler for the id stays unregistered.
	(void)myManager->AddHandler(myGuiId, this);
}

QG_Handler::~QG_Handler()
{
	// The derived part is already destroyed here, so the pure virtual Deactivate cannot be asked.
	myManager->RemoveHandler(myGuiId, this);
}

bool QG_Handler::ActivateWithGui(QG_Gui* aGui)
{
	// Bound first so that Activate can already use myGui.
	myGui = aGui;
	if (Activate())
		return true;
	myGui = nullptr;
	return false;
}

QG_ShortcutHandler::QG_ShortcutHandler(QG_Manager* aManager, const char* aGuiName) : QG_Handler(aManager, aGuiName)
{
	(void)myManager->AddShortcutHandler(myGuiId, this);
}

QG_ShortcutHandler::~QG_ShortcutHandler()
{
	(void)myManager->RemoveShortcutHandler(myGuiId, this);
}

QG_ProxyHandler::QG_ProxyHandler(QG_Manager* aManager) : QG_Handler(aManager, "<QG_PROXY_HANDLER>") {}
