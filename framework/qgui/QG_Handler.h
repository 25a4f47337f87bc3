// QG_Handler: the base of every screen handler. A handler is bound to one
// GUI by the hash of the GUI's name and registers itself with the manager
// when constructed; the manager hands it to its GUI when the GUI is
// activated. While the GUI is active the handler hears every input event of
// it (HandleEvent) and is updated once per frame.
//
// Registration: one handler per GUI id. A second handler for an id that has
// one is not registered, and destroying it leaves the first one's entry and
// GUI alone (only the registered handler's destruction removes the entry and
// deactivates its GUI without asking it). The manager does not own handlers.
//
// QG_ShortcutHandler also hears the keyboard shortcuts while its GUI is
// active; QG_ProxyHandler is the do-nothing handler of GUIs that have none.
#pragma once

#include "QC_Types.h"

class QG_ContextMenu;
class QG_Event;
class QG_Gui;
class QG_Manager;

class QG_Handler
{
public:
	QG_Handler(QG_Manager* aManager, const char* aGuiName);
	QG_Handler(QG_Manager* aManager, s32 aGuiId);
	// Unregisters (when registered), deactivating the GUI without asking.
	virtual ~QG_Handler();
	QG_Handler(const QG_Handler&) = delete;
	QG_Handler& operator=(const QG_Handler&) = delete;

	// The GUI is being activated; false refuses.
	virtual bool Activate() = 0;
	// The GUI is being deactivated; false refuses.
	virtual bool Deactivate() = 0;
	// An input event of the GUI; false is an error that fails the GUI update.
	virtual bool HandleEvent(QG_Event& anEvent) = 0;
	// Once per frame while the GUI is active; false is an error.
	virtual bool Update() { return true; }
	// Fill the menu of the widget that was right-clicked; false is an error.
	virtual bool SetupContextMenu(QG_ContextMenu& /*aMenu*/) { return true; }
	virtual void HandleContextMenuSelection(QG_ContextMenu& /*aMenu*/, s32 /*anEntry*/) {}
	virtual void OnGuisReloaded() {}

	s32 GetGuiId() const { return myGuiId; }
	// Binds aGui and calls Activate; unbinds when it refuses.
	bool ActivateWithGui(QG_Gui* aGui);

	QG_Manager* myManager;
	QG_Gui* myGui = nullptr; // while bound
	s32 myGuiId;
};

class QG_ShortcutHandler : public QG_Handler
{
public:
	QG_ShortcutHandler(QG_Manager* aManager, const char* aGuiName);
	~QG_ShortcutHandler() override;

	// A numbered shortcut 0 to 9, with the modifier's state.
	virtual void OnShortcutSlot(s32 anIndex, bool anAlternateFlag) = 0;
	virtual void OnShortcutCycle(bool aFlag) = 0;
	// A selection shortcut 0 to 4.
	virtual void OnShortcutSelect(s32 anIndex) = 0;
};

class QG_ProxyHandler : public QG_Handler
{
public:
	// A handler for the GUI name "<QG_PROXY_HANDLER>".
	explicit QG_ProxyHandler(QG_Manager* aManager);
	bool Activate() override { return true; }
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& /*anEvent*/) override { return true; }
};
