// QG_Node, the base of GUIs and widgets, and QG_Widget, the base of every
// widget: its rectangle, skin prefab and image, colour and alpha, state,
// tooltip and the virtual operations through which GUIs, the manager and the
// factory drive all widgets.
//
// Coordinates: widgets are authored for a 1024 x 768 screen and store their
// rectangle as fractions of the screen (x / 1024, y / 768); everything after
// set-up (hit tests, drawing) works in fractions. A node owns its children and
// deletes them from the last to the first. Main thread only (or under the GUI
// lock, QG_Manager::Lock).
#pragma once

#include "QC_GrowingArray.h"
#include "QG_ContextMenu.h"
#include "QC_Str.h"
#include "QC_Types.h"

class QC_Image;
class QG_Device;
class QG_Event;
class QG_Gui;
class QG_GuiSoundSet;
class QG_Manager;
class QG_Widget;
struct QG_WidgetDefinition;

// The block of a deferred draw: a rectangle (fractions), an alpha and one
// more value of the requester's.
struct QG_DeferredDraw
{
	f32 myX = 0.0f;
	f32 myY = 0.0f;
	f32 myWidth = 0.0f;
	f32 myHeight = 0.0f;
	f32 myAlpha = 1.0f;
	f32 myExtra = 0.0f;
};

// One animation keyframe: rectangle, alpha and time.
struct QG_Keyframe
{
	f32 myX = 0.0f;
	f32 myY = 0.0f;
	f32 myWidth = 0.0f;
	f32 myHeight = 0.0f;
	f32 myAlpha = 0.0f;
	f32 myTime = 1.0f;
};

class QG_Node
{
public:
	QG_Node();
	// Deletes the children, the last first.
	virtual ~QG_Node();
	QG_Node(const QG_Node&) = delete;
	QG_Node& operator=(const QG_Node&) = delete;
	virtual bool IsGui() const { return false; }
	virtual bool IsWidget() const { return false; }

	QC_GrowingArray<QG_Widget*> myChildren; // owned
	QG_Node* myParent = nullptr; // not owned
};

class QG_Widget : public QG_Node
{
public:
	enum : s32
	{
		STATE_NORMAL = 0,
		STATE_DISABLED = 1, // drawn, takes no input
		STATE_HIDDEN = 2, // neither drawn nor hit
	};

	// The widget script callback: (event name, GUI, widget id). It hears
	// "OnWidgetGainedFocus" and "OnWidgetLostFocus".
	typedef void (*ScriptCallback)(const char* anEventName, QG_Gui* aGui, s32 aWidgetId);
	static void SetScriptCallback(ScriptCallback aCallback) { ourScriptCallback = aCallback; }

	// aGui (may be null) becomes the parent.
	QG_Widget(s32 anId, QG_Gui* aGui);
	~QG_Widget() override;

	// --- Virtual operations ---
	bool IsGui() const override { return false; }
	bool IsWidget() const override { return true; }
	// Position and size from a reloaded definition; true.
	virtual bool Reload(const QG_WidgetDefinition& aDefinition);
	virtual void DrawDeferred(const QG_DeferredDraw& aBlock);
	virtual void ClearImage();
	// Empty or null: no image, true. Else the drawer's texture; false (image
	// -1) when it cannot be loaded.
	virtual bool SetImage(const char* aFileName);
	// True: the key is ignored.
	virtual bool OnKey(s32 aKey);
	virtual void SetState(s32 aState);
	virtual s32 GetState() const;
	virtual bool OnContextMenu(QG_Event& anEvent);
	virtual f32 GetWidth() const;
	virtual f32 GetHeight() const;
	// The pointer lies on the rectangle, edges included; never when hidden or
	// without a device.
	virtual bool IsInside(QG_Device* aDevice);
	// The pointer lies on a part the widget draws over the widgets after it
	// (an open list): the widget keeps the pointer from them.
	virtual bool IsPointerOverOpenPart(QG_Device* /*aDevice*/) { return false; }
	virtual void UpdateLayout();
	virtual bool OnEscape(QG_Manager* aManager);
	virtual bool OnEnter(QG_Manager* aManager);
	virtual void OnActivate();
	virtual void OnDeactivate();
	virtual void SetTextColor(u32 aColor);
	virtual u32 GetTextColor() const;
	virtual void SetKeyboardFocus(bool aFocusFlag);
	// Adds the tab flag when a tab was typed this frame; tells the script
	// callback once when the pointer enters.
	virtual void OnMouseOver(QG_Event& anEvent);
	virtual void OnFocusUpdate(QG_Event& anEvent);
	// Tells the script callback once when the pointer leaves.
	virtual void OnMouseLeave(QG_Event& anEvent);
	// The prefab, then the image, over the rectangle.
	virtual void Draw();

	// --- Set-up ---
	// Prefab by name (when not empty), rectangle in authoring units (sizes
	// not above 1 become 1), ignore flag and tooltips; clears the escape and
	// enter flags. Always true.
	bool Setup(const char* aPrefab, f32 anX, f32 aY, f32 aWidth, f32 aHeight, bool anIgnoreEventsFlag,
		const QC_Str<char16_t>& aToolTip, const QC_Str<char>& aToolTipRef);
	// The same from a definition, then the state from "myStatus".
	bool Setup(const QG_WidgetDefinition& aDefinition);

	static s32 PrefabNameToIndex(const char* aName);
	static s32 FontNameToIndex(const char* aName);
	void SetPrefab(const char* aName) { myPrefab = PrefabNameToIndex(aName); }

	// Authoring units.
	void SetPosition(f32 anX, f32 aY);
	void SetSize(f32 aWidth, f32 aHeight);
	// Screen fractions.
	void SetPositionRaw(f32 anX, f32 aY) { myX = anX; myY = aY; }
	void SetSizeRaw(f32 aWidth, f32 aHeight) { myWidth = aWidth; myHeight = aHeight; }
	void SetWidthRaw(f32 aWidth) { myWidth = aWidth; }
	void SetHeightRaw(f32 aHeight) { myHeight = aHeight; }
	static f32 ToScreenX(f32 anX) { return anX * 0.0009765625f; }
	static f32 ToScreenY(f32 aY) { return aY * 0.0013020834f; }
	static void ToScreen(f32 aVector[2]);

	bool SetImageFromMemory(const char* aName, const QC_Image* anImage);
	void SetToolTip(const char16_t* aText) { myToolTip = aText; }
	void SetToolTipRef(const char* aRef) { myToolTipRef = aRef; }

	QG_Node* GetRoot();
	// The root when it is a GUI, else null.
	QG_Gui* GetGui();
	bool IsInGui(s32 aGuiId);
	// The manager's sound set when the root GUI has a manager, else null.
	QG_GuiSoundSet* GetSounds();
	bool AcceptsEvents() const { return !myIgnoreEventsFlag; }
	s32 GetId() const { return myId; }
	// aColor with its alpha scaled by myAlpha.
	u32 ColorWithAlpha(u32 aColor) const;
	// Draw with the animated rectangle when animated; nothing when the root
	// is not a GUI or the widget is hidden.
	void DrawAnimated();
	// Draw once with the block's rectangle and alpha.
	void DrawAt(const QG_DeferredDraw& aBlock);

	QG_Keyframe myAnimCurrent;
	QG_Keyframe myAnimBase;
	bool myAnimatedFlag = false;
	QC_Str<char16_t> myToolTip;
	QC_Str<char> myToolTipRef;
	f32 myX = 0.0f;
	f32 myY = 0.0f;
	f32 myWidth = 0.0f;
	f32 myHeight = 0.0f;
	s32 myId;
	s32 myPrefab = -1; // skin prefab of the background; -1 none
	s32 myImage = -1; // GUI texture over the prefab; -1 none
	u32 myColor = 0xFFFFFFFF;
	f32 myAlpha = 1.0f;
	s32 myState = STATE_NORMAL;
	bool myIgnoreEventsFlag = false;
	bool myHandleEscapeFlag = false;
	bool myHandleEnterFlag = false;
	bool myCaptureFlag = false;
	bool myReportHoverFlag = false;
	bool myMouseInsideFlag = false;
	// The right-click menu the screen handler fills.
	QG_ContextMenu myContextMenu{this};

protected:
	// Loads x, y, width, height and alpha (clamped to 0..1).
	void PrivLoadRect(f32 anX, f32 aY, f32 aWidth, f32 aHeight, f32 anAlpha);

	static ScriptCallback ourScriptCallback;
};
