/*
 * Places widgets on the screen, tests them against the pointer, tracks hovering and draws them.
 * Setup and Reload pass authoring units through SetPosition and SetSize into one stored rectangle
 * of screen fractions, which IsInside and Draw then read. DrawAnimated and DrawAt exchange that
 * rectangle and the alpha around a call of the virtual Draw, so an override need not know about
 * animation or deferred drawing. The drawer is fetched anew at each use and may be absent.
 */
#include "QG_Widget.h"

#include "QC_Debug.h"
#include "QG_Device.h"
#include "QG_GuiDrawer.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_WidgetDefinition.h"
#include "QI_Input.h"

QG_Widget::ScriptCallback QG_Widget::ourScriptCallback = nullptr;

namespace
{
	f32 ClampAlpha(f32 anAlpha)
	{
		return anAlpha < 0.0f ? 0.0f : (anAlpha > 1.0f ? 1.0f : anAlpha);
	}

	// Authoring sizes are at least one unit.
	f32 AtLeastOne(f32 aSize)
	{
		// A NaN fails the comparison and so becomes 1 as well.
		return aSize > 1.0f ? aSize : 1.0f;
	}
}

QG_Node::QG_Node()
{
	myChildren.Init(0, 4);
}

QG_Node::~QG_Node()
{
	myChildren.DeleteAll();
}

QG_Widget::QG_Widget(s32 anId, QG_Gui* aGui) : myId(anId)
{
	// Only the upward link is set; the widget is not put into aGui's children here, so
	// constructing it hands over no ownership.
	myParent = aGui;
}

QG_Widget::~QG_Widget() = default;

bool QG_Widget::Reload(const QG_WidgetDefinition& aDefinition)
{
	SetPosition(aDefinition.myXPos, aDefinition.myYPos);
	SetSize(AtLeastOne(aDefinition.myWidth), AtLeastOne(aDefinition.myHeight));
	return true;
}

void QG_Widget::DrawDeferred(const QG_DeferredDraw& /*aBlock*/) {}

void QG_Widget::ClearImage()
{
	myImage = -1;
}

bool QG_Widget::SetImage(const char* aFileName)
{
	if (!aFileName || !aFileName[0])
	{
		myImage = -1;
		return true;
	}
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	// Texture 0 is valid, so failure is told by -1 and not by zero; having no drawer counts as a
	// failure.
	myImage = drawer ? drawer->LoadTexture(aFileName) : -1;
	return myImage != -1;
}

bool QG_Widget::SetImageFromMemory(const char* aName, const QC_Image* anImage)
{
	if (!aName || !aName[0])
	{
		myImage = -1;
		return true;
	}
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	myImage = drawer ? drawer->SetTextureFromImage(aName, anImage) : -1;
	return myImage != -1;
}

bool QG_Widget::OnKey(s32 /*aKey*/)
{
	return true;
}

void QG_Widget::SetState(s32 aState)
{
	myState = aState;
}

s32 QG_Widget::GetState() const
{
	return myState;
}

bool QG_Widget::OnContextMenu(QG_Event& /*anEvent*/)
{
	return false;
}

f32 QG_Widget::GetWidth() const
{
	return myWidth;
}

f32 QG_Widget::GetHeight() const
{
	return myHeight;
}

bool QG_Widget::IsInside(QG_Device* aDevice)
{
	if (GetState() == STATE_HIDDEN || !aDevice)
		return false;
	const f32 x = aDevice->GetX();
	const f32 y = aDevice->GetY();
	// A widget authored at x 256 with width 512 is hit from 0.25 to 0.75, so neighbours sharing an
	// edge are both hit on it. Size comes from the virtual getters, so an override changes the hit
	// area, while Draw below uses the fields.
	return x >= myX && y >= myY && myX + GetWidth() >= x && myY + GetHeight() >= y;
}

void QG_Widget::UpdateLayout() {}

bool QG_Widget::OnEscape(QG_Manager* /*aManager*/)
{
	return false;
}

bool QG_Widget::OnEnter(QG_Manager* /*aManager*/)
{
	return false;
}

void QG_Widget::OnActivate() {}
void QG_Widget::OnDeactivate() {}
void QG_Widget::SetTextColor(u32 /*aColor*/) {}

u32 QG_Widget::GetTextColor() const
{
	return 0;
}

void QG_Widget::SetKeyboardFocus(bool /*aFocusFlag*/) {}

void QG_Widget::OnMouseOver(QG_Event& anEvent)
{
	const QI_Input* input = QI_Input::GetInstance();
	if (input)
	{
		// Character 9 is the tab. The scan stands before the inside check so that the flag is
		// added on later calls too, not just on entry.
		for (const char16_t* typed = input->GetTypedText(); *typed; ++typed)
			if (*typed == 9)
			{
				anEvent.myFlags |= QG_Event::FLAG_TAB;
				break;
			}
	}
	if (myMouseInsideFlag)
		return;
	// Set before the callback, so a nested call for this widget does not report the entry twice.
	myMouseInsideFlag = true;
	if (ourScriptCallback)
		ourScriptCallback("OnWidgetGainedFocus", GetGui(), myId);
}

void QG_Widget::OnFocusUpdate(QG_Event& /*anEvent*/) {}

void QG_Widget::OnMouseLeave(QG_Event& /*anEvent*/)
{
	if (!myMouseInsideFlag)
		return;
	myMouseInsideFlag = false;
	if (ourScriptCallback)
		ourScriptCallback("OnWidgetLostFocus", GetGui(), myId);
}

void QG_Widget::Draw()
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer)
		return;
	const f32 rect[4] = {myX, myY, myX + myWidth, myY + myHeight};
	if (myPrefab >= 0)
		drawer->DrawPrefab(rect, myPrefab, ColorWithAlpha(myColor));
	// White leaves the image's own colours; only myAlpha fades it.
	if (myImage >= 0)
		drawer->DrawTexture(rect, myImage, ColorWithAlpha(0xFFFFFFFF), 0.0f);
}

bool QG_Widget::Setup(const char* aPrefab, f32 anX, f32 aY, f32 aWidth, f32 aHeight, bool anIgnoreEventsFlag,
	const QC_Str<char16_t>& aToolTip, const QC_Str<char>& aToolTipRef)
{
	// An empty name keeps the present prefab; calling SetPrefab with it would select index 0.
	if (aPrefab && aPrefab[0])
		SetPrefab(aPrefab);
	SetPosition(anX, aY);
	SetSize(AtLeastOne(aWidth), AtLeastOne(aHeight));
	myIgnoreEventsFlag = anIgnoreEventsFlag;
	myToolTip = aToolTip;
	myToolTipRef = aToolTipRef;
	myHandleEscapeFlag = false;
	myHandleEnterFlag = false;
	return true;
}

bool QG_Widget::Setup(const QG_WidgetDefinition& aDefinition)
{
	(void)Setup(aDefinition.myPrefab.GetText(), aDefinition.myXPos, aDefinition.myYPos, aDefinition.myWidth,
		aDefinition.myHeight, aDefinition.myIgnoreEvents, aDefinition.myToolTip, aDefinition.myToolTipRef);
	// Written directly, so an overridden SetState does not run during set-up.
	myState = aDefinition.myStatus;
	return true;
}

s32 QG_Widget::PrefabNameToIndex(const char* aName)
{
	if (!aName || !aName[0])
		return 0;
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	return drawer ? drawer->GetPrefabIndex(aName) : 0;
}

s32 QG_Widget::FontNameToIndex(const char* aName)
{
	if (!aName || !aName[0])
		return 0;
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	return drawer ? drawer->GetFontIndex(aName) : 0;
}

void QG_Widget::SetPosition(f32 anX, f32 aY)
{
	// For example, 256 becomes 0.25 across and 384 becomes about 0.5 down.
	myX = ToScreenX(anX);
	myY = ToScreenY(aY);
}

void QG_Widget::SetSize(f32 aWidth, f32 aHeight)
{
	myWidth = ToScreenX(aWidth);
	myHeight = ToScreenY(aHeight);
}

void QG_Widget::ToScreen(f32 aVector[2])
{
	aVector[0] = ToScreenX(aVector[0]);
	aVector[1] = ToScreenY(aVector[1]);
}

QG_Node* QG_Widget::GetRoot()
{
	QG_Node* node = this;
	while (node->myParent)
		node = node->myParent;
	return node;
}

QG_Gui* QG_Widget::GetGui()
{
	QG_Node* root = GetRoot();
	// The cast relies on the IsGui test: a widget without a parent is its own root and yields
	// null.
	return root->IsGui() ? static_cast<QG_Gui*>(root) : nullptr;
}

bool QG_Widget::IsInGui(s32 aGuiId)
{
	QG_Gui* gui = GetGui();
	return gui && gui->myId == aGuiId;
}

QG_GuiSoundSet* QG_Widget::GetSounds()
{
	QG_Gui* gui = GetGui();
	return gui && gui->myManager ? &gui->myManager->mySounds : nullptr;
}

u32 QG_Widget::ColorWithAlpha(u32 aColor) const
{
	// The product is truncated: alpha 255 at myAlpha 0.5 gives 127. myAlpha must lie in 0..1,
	// since a result above 255 would lose its high bits in the shift.
	const u32 alpha = u32(f32(aColor >> 24) / 255.0f * myAlpha * 255.0f);
	return (aColor & 0x00FFFFFF) | (alpha << 24);
}

void QG_Widget::PrivLoadRect(f32 anX, f32 aY, f32 aWidth, f32 aHeight, f32 anAlpha)
{
	myX = anX;
	myY = aY;
	myWidth = aWidth;
	myHeight = aHeight;
	myAlpha = ClampAlpha(anAlpha);
}

void QG_Widget::DrawAnimated()
{
	if (!GetGui() || GetState() == STATE_HIDDEN)
		return;
	if (myAnimatedFlag)
		PrivLoadRect(myAnimCurrent.myX, myAnimCurrent.myY, myAnimCurrent.myWidth, myAnimCurrent.myHeight,
			myAnimCurrent.myAlpha);
	Draw();
	// Restores myAnimBase, not the values held before the call, so a rectangle set directly on an
	// animated widget lasts only until its next draw.
	if (myAnimatedFlag)
		PrivLoadRect(myAnimBase.myX, myAnimBase.myY, myAnimBase.myWidth, myAnimBase.myHeight, myAnimBase.myAlpha);
}

void QG_Widget::DrawAt(const QG_DeferredDraw& aBlock)
{
	if (!GetGui() || GetState() == STATE_HIDDEN)
		return;
	const QG_DeferredDraw saved = {myX, myY, myWidth, myHeight, myAlpha, 0.0f};
	PrivLoadRect(aBlock.myX, aBlock.myY, aBlock.myWidth, aBlock.myHeight, aBlock.myAlpha);
	Draw();
	// Assigned directly because PrivLoadRect would clamp the alpha; this way the old value returns
	// unchanged.
	myX = saved.myX;
	myY = saved.myY;
	myWidth = saved.myWidth;
	myHeight = saved.myHeight;
	myAlpha = saved.myAlpha;
}
