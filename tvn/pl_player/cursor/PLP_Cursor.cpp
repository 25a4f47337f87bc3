/*
 * Owns the game's mouse pointer: what it looks like, where it stands and what its two buttons did
 * this frame. Start-up reads colours, prefabs and hardware cursor frames into one record per kind.
 * In a frame, Update settles position and buttons and then resets the kind to standard, so whoever
 * wants another kind must call SetCursor after Update and before Draw. Window clicks wait in a
 * queue under a lock until Update takes them. One flag chooses between the system pointer, whose
 * image goes to the D3D10 renderer, and a pointer drawn from GUI prefabs.
 */
#include "PLP_Cursor.h"

#include "Ice.h"
#include "PL3D_Tweaker.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_GameActions.h"
#include "QC_Debug.h"
#include "QG_GuiDrawer.h"
#include "QG_ToolTip.h"
#include "QI_Input.h"
#include "QI_InputAxis.h"
#include "QI_InputDevice.h"
#include "QI_Time.h"
#include "QR_Error.h"
#include "QR_Render.h"
#include "QR_RenderD3D10.h"
#include "QR_Texture.h"
#include "QT_Mutex.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{
	// The instances of the hardware cursor file, by kind.
	const char* const locKindNames[PLP_Cursor::KIND_COUNT] = {"Standard", "Explicit", "Attack", "AttackOOR",
		"AttackOOLOF", "Repair", "Enter", "SetLZ", "SetLZOOZ", "Follow", "Backwards", "SupportWeapon",
		"SupportWeaponOOZ", "Cancel", "CamLeft", "CamRight", "CamForward", "CamBackward", "CamRotateLeft",
		"CamRotateRight", "CamRotateUp", "CamRotateDown", "Wait", "Hidden", "DirectControl", "MoveAllowed",
		"MoveNotAllowed", "PossibleToSelect", "CoverPosition", "Deploy", "SupportWeaponNotAllowed"};

	// The cursor set's colours.
	enum LocColour : s32
	{
		// The order must match locColourNames, which is indexed by these values. COLOUR_WHITE ends
		// the colours read from data, so a new data colour goes before it, with its member name at
		// the same place in the array.
		COLOUR_STANDARD,
		COLOUR_ATTACK,
		COLOUR_ATTACK_OOR,
		COLOUR_REPAIR,
		COLOUR_MELD,
		COLOUR_ENTER,
		COLOUR_LZ,
		COLOUR_FOLLOW,
		COLOUR_CAM,
		COLOUR_WHITE,
		COLOUR_COUNT,
	};
	const char* const locColourNames[COLOUR_WHITE] = {"myStandardColor", "myAttackColor", "myAttackOutOfRangeColor",
		"myRepairColor", "myMeldColor", "myEnterColor", "myLZColor", "myFollowColor", "myCamColor"};

	// The kinds drawn from the cursor set's prefabs, with their colours;
	// every other kind keeps prefab 0 and white.
	struct LocSoftwareKind
	{
		s32 myKind;
		// Name of the cursor set member that holds the prefab's name. Two kinds may share one:
		// explicit and cancel both read myExplicit but differ in colour.
		const char* myPrefabMember;
		LocColour myColour;
	};
	// Each kind listed here makes its prefab member mandatory, since a missing one fails the whole
	// start-up.
	const LocSoftwareKind locSoftwareKinds[] = {
		{PLP_Cursor::KIND_STANDARD, "myStandard", COLOUR_STANDARD},
		{PLP_Cursor::KIND_EXPLICIT, "myExplicit", COLOUR_STANDARD},
		{PLP_Cursor::KIND_ATTACK, "myAttack", COLOUR_ATTACK},
		{PLP_Cursor::KIND_ATTACK_OOR, "myAttackOutOfRange", COLOUR_ATTACK_OOR},
		{PLP_Cursor::KIND_REPAIR, "myRepair", COLOUR_REPAIR},
		{PLP_Cursor::KIND_ENTER, "myEnter", COLOUR_ENTER},
		{PLP_Cursor::KIND_SET_LZ, "myLZ", COLOUR_LZ},
		{PLP_Cursor::KIND_FOLLOW, "myFollow", COLOUR_FOLLOW},
		{PLP_Cursor::KIND_SUPPORT_WEAPON, "mySupportWeapon", COLOUR_WHITE},
		{PLP_Cursor::KIND_CANCEL, "myExplicit", COLOUR_WHITE},
		// The camera kinds carry the set's camera colour.
		{PLP_Cursor::KIND_CAM_LEFT, "myCamLeft", COLOUR_CAM},
		{PLP_Cursor::KIND_CAM_RIGHT, "myCamRight", COLOUR_CAM},
		{PLP_Cursor::KIND_CAM_FORWARD, "myCamForward", COLOUR_CAM},
		{PLP_Cursor::KIND_CAM_BACKWARD, "myCamBackward", COLOUR_CAM},
		{PLP_Cursor::KIND_CAM_ROTATE_LEFT, "myCamRotateLeft", COLOUR_CAM},
		{PLP_Cursor::KIND_CAM_ROTATE_RIGHT, "myCamRotateRight", COLOUR_CAM},
		{PLP_Cursor::KIND_CAM_ROTATE_UP, "myCamRotateUp", COLOUR_CAM},
		{PLP_Cursor::KIND_CAM_ROTATE_DOWN, "myCamRotateDown", COLOUR_CAM},
		{PLP_Cursor::KIND_WAIT, "myWait", COLOUR_MELD},
	};

	// Size of the drawn pointer as fractions of the screen, in the same 0 to 1 space as myX and
	// myY. At 1280 by 960 it is 32 by about 32 pixels.
	constexpr f32 locBoxWidth = 0.025f;
	constexpr f32 locBoxHeight = 0.03325f;
	constexpr u32 locWhite = 0xFFFFFFFFu;
	// Highest frame number that fits the four digits of a frame's file name.
	constexpr u32 locMaxFrames = 9999;

	// Guards the indexing of myKinds wherever a kind comes from a caller.
	bool locValidKind(s32 aKind) { return aKind >= 0 && aKind < PLP_Cursor::KIND_COUNT; }

	// Gives null when the renderer in use is not the D3D10 one, and the callers then skip their
	// system pointer calls. A cursor made without a renderer uses the global one.
	QR_RenderD3D10* locSystemRender(QR_Render* aRender)
	{
		return dynamic_cast<QR_RenderD3D10*>(aRender ? aRender : QR_Render::ourRenderer);
	}

	// Finds the first mouse among the input devices, or null when there is no input system or no
	// mouse.
	const QI_InputDevice* locMouse()
	{
		const QI_Input* input = QI_Input::GetInstance();
		for (s32 i = 0; input && i < input->GetDeviceCount(); ++i)
		{
			const QI_InputDevice* device = input->GetDevice(i);
			if (device && device->GetKind() == QI_InputDevice::KIND_MOUSE)
				return device;
		}
		return nullptr;
	}
}

PLP_Cursor* PLP_Cursor::ourInstance = nullptr;
// Callback that fills in the pointer's pixel and the window's size and returns whether the pointer
// is over the window. While it is null, Update does not move the system pointer's position from
// pixels.
PLP_Cursor::WindowPointer PLP_Cursor::ourWindowPointer = nullptr;

// Returns null on failure. On success the new cursor becomes the global instance even if another
// one held that place.
PLP_Cursor* PLP_Cursor::Create(
	QR_Render* aRender, PLCO_ControllerOptions* aControllerOptions, const Ice* aCursorData, bool aSystemPointerFlag)
{
	PLP_Cursor* cursor = new (std::nothrow) PLP_Cursor(aRender, aControllerOptions, aSystemPointerFlag);
	if (!cursor)
		return nullptr;
	// The constructor may already have made this cursor the global instance; deleting it clears
	// that pointer again, so a failed start leaves no dangling instance.
	if (!cursor->Init(aControllerOptions, aCursorData))
	{
		delete cursor;
		return nullptr;
	}
	ourInstance = cursor;
	return cursor;
}

PLP_Cursor::PLP_Cursor(QR_Render* aRender, PLCO_ControllerOptions* aControllerOptions, bool aSystemPointerFlag)
	: myRender(aRender)
	, myControllerOptions(aControllerOptions)
	, mySystemPointerFlag(aSystemPointerFlag)
	, myLock(std::make_unique<QT_Mutex>())
{
	myClicks.reserve(16);
	for (KindData& kind : myKinds)
		kind.myFrames.reserve(4);
	// A cursor made without Create (the tests' own) is the process's while
	// there is no other.
	if (!ourInstance)
		ourInstance = this;
}

// Every entry in the lists came from its own texture request, also where a kind fell back to the
// Standard pictures, so each is released once.
PLP_Cursor::~PLP_Cursor()
{
	for (KindData& kind : myKinds)
	{
		for (QR_Texture* frame : kind.myFrames)
			frame->Release();
		for (QR_Texture* frame : kind.myOverrides)
			frame->Release();
	}
	if (ourInstance == this)
		ourInstance = nullptr;
}

// Stops at the first step that fails and leaves the clean-up to the destructor, which Create
// triggers by deleting the object.
bool PLP_Cursor::Init(PLCO_ControllerOptions* aControllerOptions, const Ice* aCursorData)
{
	myControllerOptions = aControllerOptions;
	// 1. The tooltip, the information record and the cursor set.
	myToolTip.reset(QG_ToolTip::Create(this, aCursorData));
	if (!myToolTip)
	{
		QC_ERROR("Could not create the cursor's tooltip (myToolTipFont)");
		return false;
	}
	myInfoBox.reset(new (std::nothrow) PLP_TooltipInfo(this));
	if (!myInfoBox)
	{
		QC_ERROR("Could not create the cursor's info box");
		return false;
	}
	if (!PrivReadCursorSet(aCursorData))
		return false;
	// 2. and 3. The hardware cursor file and the frames of every kind.
	if (!PrivReadHardwareCursors(Ice::GetMemberValue(aCursorData, "myHardwareMouseCursors", Ice::FAIL_SILENT)))
		return false;
	// 4. The system pointer starts as "Standard".
	if (mySystemPointerFlag)
		SetCursor(-1, KIND_STANDARD, false);
	return true;
}

// Fills in prefab and colour for the kinds of the table. A missing colour is tolerated and becomes
// white, which Draw takes as "do not pulse"; a missing prefab name or GUI drawer is an error.
bool PLP_Cursor::PrivReadCursorSet(const Ice* aCursorData)
{
	u32 colours[COLOUR_COUNT];
	for (s32 i = 0; i < COLOUR_WHITE; ++i)
	{
		const Ice* colour = Ice::GetMember(aCursorData, locColourNames[i], Ice::FAIL_SILENT);
		colours[i] = colour ? Ice::GetColorARGB(colour) : locWhite;
	}
	colours[COLOUR_WHITE] = locWhite;
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	for (const LocSoftwareKind& entry : locSoftwareKinds)
	{
		const char* prefab = Ice::GetMemberValue(aCursorData, entry.myPrefabMember, Ice::FAIL_SILENT);
		if (!prefab || !prefab[0])
		{
			QC_ERROR("Missing cursor prefab member %s", entry.myPrefabMember);
			return false;
		}
		if (!drawer)
		{
			QC_ERROR("No GUI drawer for the cursor prefab %s", prefab);
			return false;
		}
		KindData& kind = myKinds[entry.myKind];
		kind.myPrefab = drawer->GetPrefabIndex(prefab);
		kind.myColour = colours[entry.myColour];
	}
	return true;
}

// Loads the frames, hot spot type, animation time and overrides of every kind. Failures set
// resultFlag instead of returning, so that the opened file is deleted at the single exit.
bool PLP_Cursor::PrivReadHardwareCursors(const char* aFileName)
{
	Ice* file = aFileName && aFileName[0] ? Ice::Create(aFileName) : nullptr;
	if (!file)
	{
		QC_ERROR("Could not open mouse cursor file %s", aFileName ? aFileName : "");
		return false;
	}
	bool resultFlag = true;
	const Ice* cursors = Ice::GetMember(file, "MouseCursors", Ice::FAIL_SILENT);
	const Ice* standard = Ice::GetMember(cursors, locKindNames[KIND_STANDARD], Ice::FAIL_SILENT);
	if (!cursors)
	{
		QC_ERROR("Could not find member MouseCursors in cursor file");
		resultFlag = false;
	}
	else if (!standard)
	{
		QC_ERROR("Mouse cursor file must contain an instance named Standard");
		resultFlag = false;
	}
	for (s32 k = 0; resultFlag && k < KIND_COUNT; ++k)
	{
		KindData& kind = myKinds[k];
		const Ice* instance = Ice::GetMember(cursors, locKindNames[k], Ice::FAIL_SILENT);
		// A failed load has appended nothing to the list, so the Standard frames loaded below do
		// not mix with the kind's own.
		const bool loadedFlag = instance && PrivLoadCursorGfx(instance, kind.myFrames);
		if (!instance)
			QC_LOG("Cursor instance %s not found, using cursor Standard", locKindNames[k]);
		else if (!loadedFlag)
			QC_LOG("CODETEAM: Could not load image for cursor %s, using cursor Standard", locKindNames[k]);
		// Type and animation time must come from the same instance as the frames: a kind shown
		// with Standard's pictures also takes Standard's hot spot and timing.
		const Ice* used = loadedFlag ? instance : standard;
		// Standard has no further fallback, so its own failure ends the loading at once without a
		// second try.
		if (!loadedFlag && (k == KIND_STANDARD || !PrivLoadCursorGfx(standard, kind.myFrames)))
		{
			QC_ERROR("Could not load cursor Standard");
			resultFlag = false;
			break;
		}
		const char* type = Ice::GetMemberValue(used, "myType", Ice::FAIL_SILENT);
		kind.myCentredFlag = type && std::strcmp(type, "CENTER") == 0;
		kind.myAnimationTime = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myAnimationTime", used);
		// Overrides come from the kind's own instance, even when its main picture failed to load,
		// and are not inherited from Standard.
		const Ice* overrides = instance ? Ice::GetMember(instance, "myOverrides", Ice::FAIL_SILENT) : nullptr;
		const u32 count = Ice::GetNumMembers(overrides, true);
		for (u32 i = 0; i < count; ++i)
		{
			const char* name = Ice::GetMemberValue(Ice::GetMemberAtIndex(overrides, i), "myFilename", Ice::FAIL_SILENT);
			if (!name || !name[0])
				continue;
			// A file that fails to load leaves no gap: the override number given to SetCursor
			// counts the loaded pictures only.
			if (QR_Texture* texture = PrivLoadTexture(name))
				kind.myOverrides.push_back(texture);
			else
				QC_LOG("Invalid override cursor file %s", name);
		}
	}
	Ice::Delete(file);
	return resultFlag;
}

QR_Texture* PLP_Cursor::PrivLoadTexture(const char* aName)
{
	// No fallback picture: a missing frame must read as missing.
	return QR_Texture::GetTexture(aName, nullptr, QR_ALPHA_BLEND, 0x2001u | QR_TEXTURE_NO_FALLBACK, nullptr, -1);
}

// Builds the name of one animation frame: "arrow0000.dds" with frame 12 gives "arrow0012.dds".
// Returns false when the name is not numbered, the frame number exceeds four digits or the buffer
// is too small. The extension has to be three characters long.
bool PLP_Cursor::MakeFrameName(const char* aName, u32 aFrame, char* aNameOut, u32 aSize)
{
	// "<prefix>0000.<ext>": the four characters before the extension with its
	// dot. A shorter name is one file.
	const size_t length = aName ? std::strlen(aName) : 0;
	// The length test comes first because the subtraction is unsigned and would wrap for short
	// names; it also covers null, whose length counts as 0.
	if (length < 8 || std::strncmp(aName + length - 8, "0000", 4) != 0 || aFrame > locMaxFrames)
		return false;
	// snprintf returns the length it needed, so a result as large as the buffer means the name was
	// cut off.
	const s32 written = std::snprintf(aNameOut, aSize, "%.*s%04u.%s", s32(length - 8), aName, aFrame, aName + length - 3);
	return written > 0 && u32(written) < aSize;
}

// Appends one picture, or a whole numbered sequence, to the list. True means that at least one was
// added.
bool PLP_Cursor::PrivLoadCursorGfx(const Ice* anInstance, std::vector<QR_Texture*>& aFrames)
{
	const char* name = Ice::GetMemberValue(anInstance, "myFilename", Ice::FAIL_SILENT);
	if (!name || !name[0])
		return false;
	char frameName[512];
	// Building the name of frame 0 doubles as the test for a numbered sequence; if it fails, the
	// name is loaded as a single file.
	if (!MakeFrameName(name, 0, frameName, sizeof(frameName)))
	{
		QR_Texture* texture = PrivLoadTexture(name);
		if (!texture)
		{
			QC_LOG("CODETEAM: Invalid cursor file %s", name);
			return false;
		}
		aFrames.push_back(texture);
		return true;
	}
	const size_t before = aFrames.size();
	// Counts up until a frame is missing, so a gap ends the animation: with 0000, 0001 and 0003 on
	// disk, two frames load. Errors are silenced only from frame 1 on, because a missing frame 0
	// is a real failure, and the earlier setting is restored after each probe.
	for (u32 n = 0; n <= locMaxFrames && MakeFrameName(name, n, frameName, sizeof(frameName)); ++n)
	{
		// The frame after the last is missing by design: a quiet probe.
		const bool previousFlag = n > 0 ? QR_Error::SetSuppressed(true) : false;
		QR_Texture* texture = PrivLoadTexture(frameName);
		if (n > 0)
			(void)QR_Error::SetSuppressed(previousFlag);
		if (!texture)
			break;
		aFrames.push_back(texture);
	}
	return aFrames.size() > before;
}

// ---------------------------------------------------------------------------
// The owners of the pointer

void PLP_Cursor::SetCursor(s32 aFrameOverride, s32 aKind, bool aColouredFlag)
{
	// While the cursor is locked, or for an unknown kind, the request is dropped and the current
	// look stays.
	if (myLockedFlag || !locValidKind(aKind))
		return;
	if (aKind != myKind || aFrameOverride != myFrameOverride)
	{
		myKind = aKind;
		myFrameOverride = aFrameOverride;
	}
	mySetThisFrameFlag = true;
	// Matters only for the pointer drawn from prefabs; the system pointer's image takes no colour.
	myColouredFlag = aColouredFlag;
}

// Does nothing when the program draws its own pointer or the renderer is not the D3D10 one.
void PLP_Cursor::PrivDisplayCount(bool aShowFlag)
{
	if (!mySystemPointerFlag)
		return;
	if (QR_RenderD3D10* render = locSystemRender(myRender))
		(void)render->ShowCursor(aShowFlag);
}

// A repeated call with the same state returns early; otherwise a second disable would save the
// corner position that Update sets while disabled, and the real one would be lost.
void PLP_Cursor::SetEnabled(bool anEnableFlag)
{
	if (anEnableFlag == myEnabledFlag)
		return;
	if (anEnableFlag)
	{
		myX = mySavedX;
		myY = mySavedY;
	}
	else
	{
		mySavedX = myX;
		mySavedY = myY;
	}
	myEnabledFlag = anEnableFlag;
	PrivDisplayCount(anEnableFlag);
}

void PLP_Cursor::ShowPointer(bool aShowFlag)
{
	// A shown pointer ends mouselook: the action's held state is cleared before the pointer
	// appears.
	if (aShowFlag && myControllerOptions)
		myControllerOptions->ClearHeld(PLCO_GameActions::SWITCH_MOUSELOOK);
	myPointerShownFlag = aShowFlag;
	if (QR_RenderD3D10* render = locSystemRender(myRender))
		(void)render->ForceCursorVisibility(aShowFlag);
	PrivDisplayCount(aShowFlag);
}

// Takes fractions of the screen and does not clamp them. With the system pointer the position
// lasts until the pointer's pixel changes, because Update converts pixels only on a change.
void PLP_Cursor::SetPosition(f32 aX, f32 aY)
{
	myX = aX;
	myY = aY;
}

void PLP_Cursor::ClearTooltipText()
{
	if (myToolTip)
		myToolTip->Clear();
	myToolTipShownFlag = false;
}

// Clears only a tooltip set through SetToolTip, whereas ClearTooltipText clears whatever the
// tooltip holds.
void PLP_Cursor::ClearToolTip()
{
	if (myToolTipShownFlag)
		ClearTooltipText();
}

void PLP_Cursor::SetToolTip(const char16_t* aText)
{
	// The shown flag is raised only if the tooltip accepts the text, so a refused text leaves the
	// flag as it was.
	if (myToolTip && myToolTip->SetText(aText, true, false))
		myToolTipShownFlag = true;
}

// ---------------------------------------------------------------------------
// The queue and the frame

bool PLP_Cursor::QueueClick(s32 aX, s32 aY, s32 aButton, bool aDownFlag)
{
	// Shares its lock with PrivTakeClicks, so clicks can be queued from another thread while the
	// frame empties the queue.
	QT_MutexLock lock(*myLock);
	if (!myEnabledFlag || myClicks.size() > MAX_QUEUED_CLICKS)
		return false;
	// The queue stores 16-bit coordinates; without the clamp 40000 would wrap to a negative pixel,
	// with it 32767 is stored.
	const s32 x = std::clamp(aX, -32768, 32767);
	const s32 y = std::clamp(aY, -32768, 32767);
	myClicks.push_back({false, s16(x), s16(y), aButton, aDownFlag});
	return true;
}

u32 PLP_Cursor::GetQueuedClickCount() const
{
	QT_MutexLock lock(*myLock);
	return u32(myClicks.size());
}

// Like the two queries below, answers from the state left by the last Update, and is false for a
// disabled cursor or a button other than 0 and 1.
bool PLP_Cursor::IsButtonDown(u32 aButton)
{
	return myEnabledFlag && aButton < 2 && myButtons[aButton].myHeldFlag;
}

bool PLP_Cursor::WasButtonPressed(u32 aButton)
{
	return myEnabledFlag && aButton < 2 && myButtons[aButton].myPressedFlag;
}

bool PLP_Cursor::WasButtonReleased(u32 aButton)
{
	return myEnabledFlag && aButton < 2 && myButtons[aButton].myReleasedFlag;
}

s32 PLP_Cursor::GetWheelDirection()
{
	const QI_InputDevice* mouse = locMouse();
	const QI_InputAxis* wheel = mouse && mouse->GetAxisCount() > 2 ? mouse->GetAxis(2) : nullptr;
	if (!wheel)
		return 0;
	// The sign is turned round: a positive movement of the mouse's third axis gives -1, a negative
	// one 1.
	return wheel->myDelta > 0.0f ? -1 : (wheel->myDelta < 0.0f ? 1 : 0);
}

// Merges the queued clicks with the button state Update has just read from the bindings. A click
// may add a press the bindings missed, but an up click does not clear a held button. Example: a
// quick tap unseen by the bindings sets held and pressed now; in the next Update it counts as held
// last frame and no longer held, so it is reported as released.
void PLP_Cursor::PrivTakeClicks()
{
	QT_MutexLock lock(*myLock);
	const bool swapFlag = mySystemPointerFlag && myControllerOptions && myControllerOptions->IsCursorButtonSwapped();
	// A button that the window saw go up in this frame's clicks.
	bool upFlags[2] = {false, false};
	for (Click& click : myClicks)
	{
		if (click.myButton != 0 && click.myButton != 1)
			continue;
		// Swapping applies only to the system pointer: with it on, window button 0 feeds entry 1
		// and the reverse.
		const s32 index = swapFlag ? 1 - click.myButton : click.myButton;
		Button& button = myButtons[index];
		// Requires the button to be up both now and in the last frame, so a down message for a
		// press the bindings already reported is not counted twice.
		if (!click.myHandledFlag && click.myDownFlag && !button.myHeldFlag && !button.myHeldLastFlag)
		{
			button.myHeldFlag = true;
			button.myPressedFlag = true;
		}
		// Up and down again between two frames: the bindings read the
		// button held throughout, but it is a new press (a quick click at
		// a low frame rate), not the old press going on.
		else if (!click.myHandledFlag && click.myDownFlag && upFlags[index] && button.myHeldFlag)
			button.myPressedFlag = true;
		if (!click.myHandledFlag && !click.myDownFlag)
			upFlags[index] = true;
		click.myHandledFlag = true;
		// The last click's pixel replaces the one polled in Update, so the pointer stands where
		// the click happened. Polled at 300 and clicked at 280, it uses 280 for this frame.
		myPixelX = click.myX;
		myPixelY = click.myY;
	}
	// Must follow the loop, since a click can still turn a button to held.
	for (Button& button : myButtons)
		button.myReleasedFlag = button.myHeldLastFlag && !button.myHeldFlag;
	myClicks.clear();
}

// Runs once per frame, before the owners call SetCursor. The order of steps matters: the animation
// still reads the kind of the frame just drawn, the bindings come before the clicks that amend
// them, and the position comes last because clicks and the tweaker can both change it.
void PLP_Cursor::Update()
{
	if (!myEnabledFlag)
	{
		// 1. Disabled: nothing held, the pointer in the corner.
		mySetThisFrameFlag = false;
		// Clearing the last-frame state too means that enabling the cursor again does not report a
		// release.
		for (Button& button : myButtons)
			button = Button();
		myX = 1.0f;
		myY = 1.0f;
		QT_MutexLock lock(*myLock);
		myClicks.clear();
	}
	else
	{
		// 2. The animated system pointer's frame.
		const KindData& kind = myKinds[myKind];
		const f32 now = QI_Time::ourCurrentTime.load(std::memory_order_relaxed);
		if (mySystemPointerFlag && kind.myAnimationTime > 0.0f && !kind.myFrames.empty())
		{
			// The animation time covers the whole cycle: 1 second with 4 frames changes the
			// picture every 0.25 seconds. At most one frame is advanced per call, and an index
			// left over from a kind with more frames wraps to 0.
			if (now >= myNextFrameTime)
			{
				myFrameIndex = myFrameIndex + 1 < kind.myFrames.size() ? myFrameIndex + 1 : 0;
				myNextFrameTime = now + kind.myAnimationTime / f32(kind.myFrames.size());
			}
		}
		else
		{
			myFrameIndex = 0;
			myNextFrameTime = 0.0f;
		}
		// 3. The axes of the key bindings' cursor actions.
		myMoveX = 0.0f;
		myMoveY = 0.0f;
		const PLCO_ControllerOptions* options = myControllerOptions;
		if (options)
		{
			using A = PLCO_GameActions;
			const f32 left = options->GetValue(A::CURSOR_LEFT);
			const f32 right = options->GetValue(A::CURSOR_RIGHT);
			const f32 up = options->GetValue(A::CURSOR_UP);
			const f32 down = options->GetValue(A::CURSOR_DOWN);
			// Left wins over right and up over down when both are active. Left at 0.4 gives -0.4,
			// as x grows to the right and y downwards.
			myMoveX = left > 0.0f ? -left : (right > 0.0f ? right : 0.0f);
			myMoveY = up > 0.0f ? -up : (down > 0.0f ? down : 0.0f);
		}
		// 4. The buttons of the key bindings.
		const s32 actions[2] = {PLCO_GameActions::CURSOR_BUTTON_0, PLCO_GameActions::CURSOR_BUTTON_1};
		for (s32 b = 0; b < 2; ++b)
		{
			Button& button = myButtons[b];
			// Has to be copied before the bindings overwrite the held flag, or presses and
			// releases could not be told apart from a steady state.
			button.myHeldLastFlag = button.myHeldFlag;
			button.myHeldFlag = options && options->IsHeld(actions[b]);
			button.myPressedFlag = options && options->IsPressed(actions[b]);
		}
		// 5. The system pointer over the window.
		const s32 pixel[2] = {myPixelX, myPixelY};
		s32 size[2] = {0, 0};
		bool overFlag = false;
		if (mySystemPointerFlag && ourWindowPointer)
		{
			s32 point[2] = {0, 0};
			overFlag = ourWindowPointer(point[0], point[1], size[0], size[1]);
			if (overFlag)
			{
				myPixelX = point[0];
				myPixelY = point[1];
			}
		}
		// 6. The window procedure's clicks.
		PrivTakeClicks();
		// The tweaker put its cursor back (its drag holds the pointer
		// still): the pointer stands there again.
		const PL3D_Tweaker* tweaker = PL3D_Tweaker::GetInstance();
		// Compares with the position handed over at the end of the last Update; a difference means
		// the tweaker changed it. A negative stored value means nothing to compare with, and the
		// tweaker is ignored.
		if (tweaker && (tweaker->myCursor[0] != myTweakerCursor[0] || tweaker->myCursor[1] != myTweakerCursor[1])
			&& myTweakerCursor[0] >= 0.0f)
		{
			myX = std::clamp(tweaker->myCursor[0], 0.0f, 1.0f);
			myY = std::clamp(tweaker->myCursor[1], 0.0f, 1.0f);
		}
		// 7. The position: the system pointer's pixel, or the axes moving
		// the program's own pointer.
		if (mySystemPointerFlag)
		{
			// An unmoved pointer leaves myX and myY alone, which keeps a position set by
			// SetPosition or the tweaker.
			if (overFlag && (myPixelX != pixel[0] || myPixelY != pixel[1]))
			{
				// Dividing by size minus 1 lets the last pixel reach 1: in a window 1280 wide,
				// pixel 1279 gives 1.0. The minimum of 1 prevents a division by zero.
				myX = f32(myPixelX) / f32(std::max(size[0] - 1, 1));
				myY = f32(myPixelY) / f32(std::max(size[1] - 1, 1));
			}
		}
		else
		{
			const f32 speed = options ? options->GetMouseSensitivity() : 1.0f;
			// The axes add to the old position and stop at the edge: 0.95 moved by 0.1 ends at
			// 1.0.
			myX = std::clamp(myX + myMoveX * speed, 0.0f, 1.0f);
			myY = std::clamp(myY + myMoveY * speed, 0.0f, 1.0f);
		}
		mySetThisFrameFlag = false;
		if (myToolTip)
			myToolTip->Update();
	}
	// 8. The kind is asked for anew every frame; the tweaker reads the
	// position.
	myKind = KIND_STANDARD;
	if (PL3D_Tweaker* tweaker = PL3D_Tweaker::GetInstance())
	{
		// The own copy is what the next Update compares against, so both must be written together.
		// This also runs while disabled and then hands over the corner.
		tweaker->myCursor[0] = myTweakerCursor[0] = myX;
		tweaker->myCursor[1] = myTweakerCursor[1] = myY;
	}
}

// ---------------------------------------------------------------------------
// Drawing

void PLP_Cursor::GetBox(s32 aKind, f32 aRectOut[4]) const
{
	f32 left = myX - locBoxWidth * 0.5f;
	f32 top = myY - locBoxHeight * 0.5f;
	switch (aKind)
	{
	case KIND_STANDARD:
	case KIND_CAM_FORWARD:
	case KIND_CAM_ROTATE_UP:
		// The hot spot is the top left corner.
		left = myX;
		top = myY;
		break;
	case KIND_CAM_LEFT:
	case KIND_CAM_BACKWARD:
	case KIND_CAM_ROTATE_LEFT:
	case KIND_CAM_ROTATE_DOWN:
		// The hot spot is the bottom left corner: at y 0.5 the box starts at 0.46675 and ends at
		// 0.5.
		left = myX;
		top = myY - locBoxHeight;
		break;
	case KIND_CAM_RIGHT:
	case KIND_CAM_ROTATE_RIGHT:
		// The hot spot is the top right corner.
		left = myX - locBoxWidth;
		top = myY;
		break;
	default:
		break;
	}
	aRectOut[0] = left;
	aRectOut[1] = top;
	aRectOut[2] = locBoxWidth;
	aRectOut[3] = locBoxHeight;
}

s32 PLP_Cursor::GetPrefab(s32 aKind) const
{
	return locValidKind(aKind) ? myKinds[aKind].myPrefab : -1;
}

u32 PLP_Cursor::GetColour(s32 aKind) const
{
	return locValidKind(aKind) ? myKinds[aKind].myColour : locWhite;
}

u32 PLP_Cursor::GetFrameCount(s32 aKind) const
{
	return locValidKind(aKind) ? u32(myKinds[aKind].myFrames.size()) : 0u;
}

void PLP_Cursor::Draw()
{
	// A hidden or disabled pointer also hides the tooltip and halts the pulse.
	if (!myEnabledFlag || myKind == KIND_HIDDEN)
		return;
	const KindData& kind = myKinds[myKind];
	// 1. The box.
	f32 box[4];
	GetBox(myKind, box);
	// 2. The pulse of the coloured kinds.
	myPulseAlpha += myPulseUpFlag ? 0.05f : -0.05f;
	// The pulse moves 0.05 per Draw between 1.0 and 0.7, about six draws each way, so its speed
	// follows the frame rate. It runs on for white kinds too, though they do not show it.
	if (myPulseAlpha >= 1.0f)
	{
		myPulseAlpha = 1.0f;
		myPulseUpFlag = false;
	}
	else if (!myPulseUpFlag && myPulseAlpha <= 0.7f)
	{
		myPulseAlpha = 0.7f;
		myPulseUpFlag = true;
	}
	u32 colour = kind.myColour;
	if (colour != locWhite)
	{
		// Alpha is kept and only the three colour channels are scaled: at 0.7 a channel of 200
		// becomes 140.
		u32 scaled = colour & 0xFF000000u;
		for (u32 shift = 0; shift < 24; shift += 8)
			scaled |= u32(f32((colour >> shift) & 0xFFu) * myPulseAlpha) << shift;
		colour = scaled;
	}
	if (mySystemPointerFlag)
	{
		// 3. The system pointer's image: the kind's frame, or its override.
		const QR_Texture* frame = myFrameIndex < kind.myFrames.size() ? kind.myFrames[myFrameIndex] : nullptr;
		// An override beyond the loaded ones, or a negative one, leaves the animation's frame in
		// place.
		if (myFrameOverride >= 0 && size_t(myFrameOverride) < kind.myOverrides.size())
			frame = kind.myOverrides[size_t(myFrameOverride)];
		if (frame)
			if (QR_RenderD3D10* render = locSystemRender(myRender))
				render->SetCursorImage(true, frame->myName, kind.myCentredFlag);
	}
	else if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
	{
		// 4. The program's own pointer: the kind's prefab (the drawer takes
		// ARGB as the set holds it).
		const f32 rect[4] = {box[0], box[1], box[0] + box[2], box[1] + box[3]};
		// The pulsing colour shows only if SetCursor asked for it; otherwise the prefab is drawn
		// in white.
		drawer->DrawPrefab(rect, kind.myPrefab, myColouredFlag ? colour : locWhite);
	}
	// 5. The tooltip.
	if (myToolTip)
		myToolTip->Draw();
}
