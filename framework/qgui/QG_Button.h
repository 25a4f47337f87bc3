// QG_Button ("PLP_Button"): the push button. It draws one of three skin
// prefabs (up, inside, down) or a state image, and lines of text aligned
// inside it; a press plays the GUI's click sound, tells the script layer,
// and may close its GUI and open a target GUI.
#pragma once

#include "QG_Widget.h"

#include "QC_Str.h"

#include <vector>

struct QG_WidgetDefinition;

class QG_Button : public QG_Widget
{
public:
	enum : s32
	{
		LOOK_NORMAL = 0,
		LOOK_SELECTED = 1,
		LOOK_HOVER = 2,
		HOVER_NONE = 0,
		HOVER_OVER = 2,
	};

	QG_Button(s32 anId, QG_Gui* aGui);

	// Made in code as a part of another widget: allocated, constructed with
	// the GUI as parent and initialised with the second Init; null when it
	// cannot be allocated or initialised.
	static QG_Button* Create(QG_Gui* aParent, s32 anId, const char* aPrefab, f32 anX, f32 aY, f32 aWidth,
		f32 aHeight, const char* aFont, const char* anHAlign, const char* aVAlign, const char* anInsidePrefab,
		const char* aDownPrefab, bool anIgnoreEventsFlag, const QC_Str<char16_t>& aToolTip,
		const QC_Str<char>& aToolTipRef);

	bool Init(const QG_WidgetDefinition& aDefinition);
	// The code form: aPrefab is the background and the up look; the
	// rectangle is in authoring units; a null font draws no text (an empty
	// name is the drawer's first font); alignment "LEFT", "RIGHT" or centre
	// and "TOP", "BOTTOM" or middle.
	bool Init(const char* aPrefab, f32 anX, f32 aY, f32 aWidth, f32 aHeight, const char* aFont,
		const char* anHAlign, const char* aVAlign, const char* anInsidePrefab, const char* aDownPrefab,
		bool anIgnoreEventsFlag, const QC_Str<char16_t>& aToolTip, const QC_Str<char>& aToolTipRef);
	// The factory's entry: Init.
	using QG_Widget::Setup;
	bool Setup(const QG_WidgetDefinition& aDefinition) { return Init(aDefinition); }
	bool SetPrefab(const char* anUp, const char* anInside, const char* aDown);
	void ClearText();
	void SetText(const char16_t* aText);
	bool ReplaceText(const char16_t* aText);
	const char16_t* GetText() const;
	void SetTextOffset(s32 anX);
	s32 GetPrefab(s32 aLook) const;
	s32 GetStateImage(s32 aLook) const;

	bool Reload(const QG_WidgetDefinition& aDefinition) override;
	void ClearImage() override;
	using QG_Widget::SetImage;
	// The image of every look (myImage and myNormalImage), drawn inside the
	// up prefab's border with anInsetFlag; an empty name removes it. False
	// (both -1) when the texture cannot be loaded.
	bool SetImage(const char* aFileName, bool anInsetFlag);
	void SetState(s32 aState) override;
	bool OnEscape(QG_Manager* aManager) override;
	void OnMouseOver(QG_Event& anEvent) override;
	void OnMouseLeave(QG_Event& anEvent) override;
	void Draw() override;
	// The button's text lines over its rectangle in its font and alignment
	// (the last part of Draw; widgets drawing their own background end with it).
	void DrawText();
	// The background of a widget that shows a picture over a button (the
	// model and video widgets): its look's prefab and image, dimmed when
	// disabled.
	void DrawPictureBackground(const f32 (&aRect)[4]);

	u32 myTextColor = 0;
	s32 myUpPrefab = -1;
	s32 myDownPrefab = -1;
	s32 myInsidePrefab = -1;
	s32 myDisabledPrefab = -1;
	s32 myNormalImage = -1;
	s32 mySelectedImage = -1;
	s32 myHoverImage = -1;
	s32 myDisabledImage = -1;
	s32 myFont = -1;
	s32 myTextOffsetX = 10; // 1024 x 768 units
	s32 myTextOffsetY = 0;
	std::vector<QC_Str<char16_t>> myTexts;
	bool myTintFlag = false;
	u32 myDisabledColorMask = 0xFF7F7F7F;
	bool mySoundFlag = true;
	s32 myHoverState = HOVER_NONE;
	s32 myHAlign = 2; // 1 left, 2 centre, 3 right
	s32 myVAlign = 1; // 0 top, 1 middle, 2 bottom
	bool mySelectedFlag = false;
	s32 myTargetGui;
	bool myCloseGuiOnClickFlag = false;
	bool myImageInsetFlag = false;
};
