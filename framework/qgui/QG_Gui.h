// QG_Gui: one screen of the GUI, a named set of widgets loaded from a GUI
// file, with its manager, its screen handler while active and its
// context-menu look. The manager keeps every GUI in its stack; a GUI is drawn
// and hears input only while active.
//
// The GUI owns its widgets (its node children, in file order: the last is the
// topmost) and deletes them last first. Main thread, under the GUI lock.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"
#include "QG_Widget.h"

class QG_Device;
class QG_Event;
class QG_GuiAnimator;
class QG_Handler;
class QG_Manager;

class QG_Gui : public QG_Node
{
public:
	// The GUI script callback: (event name, GUI, GUI id). It hears
	// "OnGuiActivated" and "OnGuiDeactivated"; null clears it.
	typedef void (*ScriptCallback)(const char* anEventName, QG_Gui* aGui, s32 aGuiId);
	static void SetScriptCallback(ScriptCallback aCallback) { ourScriptCallback = aCallback; }

	// Null when it cannot be allocated.
	static QG_Gui* Create(const char* aName, QG_Manager* aManager, s32 aWidgetCount);

	explicit QG_Gui(const char* aName);
	~QG_Gui() override;

	bool IsGui() const override { return true; }
	bool IsWidget() const override { return false; }

	void SetManager(QG_Manager* aManager, s32 aWidgetCount);
	// Appends; the GUI then owns the widget and is its parent.
	bool AddWidget(QG_Widget* aWidget);
	s32 GetWidgetCount() const { return myChildren.Count(); }
	QG_Widget* GetWidgetAt(s32 anIndex) { return myChildren[anIndex]; }
	void SetContextMenuLook(const char* aFont, const char* aPrefab, const char* aSelPrefab);

	// The first widget with the id; null (with "Failed to find widget '%d'"
	// unless quiet) when none.
	QG_Widget* GetBaseWidgetById(s32 anId, bool aQuietFlag);
	// The same by name ("Failed to find widget '%s'").
	QG_Widget* GetBaseWidget(const char* aName, bool aQuietFlag);
	// GetBaseWidget with a type check: null (logged unless quiet) when the
	// widget is missing, null when it is not a T.
	template <typename T>
	T* GetWidget(const char* aName, bool aQuietFlag)
	{
		return dynamic_cast<T*>(GetBaseWidget(aName, aQuietFlag));
	}
	// The point lies strictly inside some widget's rectangle.
	bool IsPointOverWidget(f32 anX, f32 aY);

	// Binds the handler and activates; the result is the active flag.
	bool Activate(QG_Handler* aHandler);
	// True when inactive or deactivated; false when the handler, asked,
	// refuses (the GUI stays active).
	bool Deactivate(bool anAskHandlerFlag);
	void SetAllWidgetsState(s32 aState);
	// Every widget in order, when active and not hidden.
	void Draw();
	// The per-frame update: the input pass unless a higher GUI claimed the
	// pointer, then the handler's update. False on a handler error.
	bool Update(QG_Event& anEvent, QG_Device* aDevice);
	// Escape or enter for the topmost active GUI: the handler first, then the
	// widgets that accept it. False when nobody took it.
	bool HandleEscape(QG_Manager* aManager);
	bool HandleEnter(QG_Manager* aManager);
	// OnMouseLeave on every widget that is not hidden.
	void ClearHover(QG_Event& anEvent);
	void DropFocus(QG_Widget* aWidget);
	void AddDeferredDraw(QG_Widget* aWidget, const QG_DeferredDraw& aBlock);
	// The hover step of one widget (also of the parts a widget owns): the
	// pointer-over flag, the tooltip, then its OnMouseOver unless suspended
	// or disabled.
	static void HoverStep(QG_Widget* aWidget, QG_Event& anEvent);
	// The context menus of the widgets: all closed; the open ones drawn
	// (when active).
	void CloseContextMenus();
	void DrawContextMenus();
	// The GUI's animation script (QG_GuiAnimator): played from activation on,
	// stepped by each update. False when the animator cannot be made.
	bool LoadAnimationScript(const char* aScript);

	QC_Str<char> myPrefab; // context menu background
	QC_Str<char> mySelPrefab; // highlighted context-menu entry
	QC_Str<char> myFont; // context-menu entries
	bool myHiddenFlag = false; // updated but not drawn
	s32 myId;
	QC_Str<char> myName;
	QG_Manager* myManager = nullptr;
	QG_Handler* myHandler = nullptr; // while active
	bool myRightButtonUpFlag = true;
	bool myActiveFlag = false;
	bool myInputSuspendedFlag = false;
	QG_GuiAnimator* myAnimator = nullptr; // owned; null without a script

private:
	bool PrivUpdateInternal(QG_Device* aDevice, QG_Handler* aHandler, QG_Event& anEvent);
	bool PrivHandleKey(QG_Manager* aManager, u32 aFlag);
	// The open menus' hover and clicks; true when a click was consumed.
	bool PrivUpdateContextMenus(QG_Device* aDevice, QG_Handler* aHandler, const QG_Event& anEvent);
	void PrivOpenContextMenu(QG_Widget* aWidget, QG_Handler* aHandler);

	static ScriptCallback ourScriptCallback;
};
