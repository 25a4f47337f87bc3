// QG_WidgetDefinition: the members of one widget definition of a GUI file,
// as the widget factory read them, handed to the widget kind's creator.
//
// Every member starts empty, 0, 0.0 or false, except "myTitleBarAlign"
// ("LEFT") and the widget id (-1 until read). Lengths and positions are in
// authoring units (1024 x 768); the factory has already corrected the
// horizontal ones for the screen's aspect (QG_Factory::PlaceX, ScaleWidth).
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"

class QG_Gui;

// The members the factory reads, in record order: X(kind, name). Kinds:
// FLAG true only for the text "TRUE"; TEXT narrow text; LOCTEXT an entry of
// the file's localisation table; INT a signed 32-bit integer; NUMBER a float;
// COLOR a 32-bit ARGB integer; STATUS, ASPECT and STYLE keywords read by rule
// (QG_Factory::ReadAttribute).
#define QG_WIDGET_DEFINITION_MEMBERS(X) \
	X(TEXT, myPrefab) X(NUMBER, myXPos) X(NUMBER, myYPos) X(NUMBER, myWidth) X(NUMBER, myHeight) \
	X(LOCTEXT, myToolTip) X(TEXT, myToolTipRef) X(FLAG, myIgnoreEvents) X(STATUS, myStatus) \
	X(FLAG, myHandleEscapeFlag) X(ASPECT, myAspect) X(FLAG, myCloseGuiOnClickFlag) X(TEXT, myUpPrefab) \
	X(TEXT, myInsidePrefab) X(TEXT, myDownPrefab) X(TEXT, myTargetGui) X(TEXT, myFont) X(INT, myTextOffset) \
	X(INT, myTextOffsetY) X(INT, myMaxLength) X(FLAG, myIsNumericFlag) X(FLAG, myPositiveNumbersOnlyFlag) \
	X(LOCTEXT, myText) X(TEXT, myHAlign) X(TEXT, myVAlign) X(NUMBER, myScrollBarWidth) \
	X(TEXT, mySelectionPrefab) X(TEXT, mySelectionHighlightPrefab) X(TEXT, myUpButtonUpPrefab) \
	X(TEXT, myUpButtonInsidePrefab) X(TEXT, myUpButtonDownPrefab) X(TEXT, myDownButtonUpPrefab) \
	X(TEXT, myDownButtonInsidePrefab) X(TEXT, myDownButtonDownPrefab) X(TEXT, myScrollBarUpPrefab) \
	X(TEXT, myScrollBarInsidePrefab) X(TEXT, myScrollBarDownPrefab) X(TEXT, myScrollBarBackgroundPrefab) \
	X(TEXT, myMouseOverPrefab) X(NUMBER, myTitleBarHeight) X(TEXT, myTitleBarUpPrefab) \
	X(TEXT, myTitleBarInsidePrefab) X(TEXT, myTitleBarDownPrefab) X(TEXT, myTitleBarFont) \
	X(TEXT, myTitleBarAlign) X(NUMBER, myTitleBarOffset) X(LOCTEXT, myColumns) X(FLAG, myCheckedFlag) \
	X(TEXT, myCheckedPrefab) X(TEXT, myUncheckedPrefab) X(TEXT, myButtonUpPrefab) X(TEXT, myButtonInsidePrefab) \
	X(TEXT, myButtonDownPrefab) X(NUMBER, myListHeight) X(STYLE, myStyle) X(TEXT, myBarPrefab) \
	X(TEXT, myPieSliceImage) X(FLAG, myIsPieChartFlag) X(COLOR, myPieStartColor) X(COLOR, myPieEndColor) \
	X(FLAG, myPieGradientFlag) X(INT, myMinValue) X(INT, myMaxValue) X(INT, myStepValue) X(INT, myDefaultValue) \
	X(TEXT, myLeftButtonUpPrefab) X(TEXT, myLeftButtonInsidePrefab) X(TEXT, myLeftButtonDownPrefab) \
	X(TEXT, myRightButtonUpPrefab) X(TEXT, myRightButtonInsidePrefab) X(TEXT, myRightButtonDownPrefab) \
	X(TEXT, mySliderBarUpPrefab) X(TEXT, mySliderBarInsidePrefab) X(TEXT, mySliderBarDownPrefab) \
	X(TEXT, myOrientation) X(TEXT, myVideo) X(NUMBER, myVolume) X(FLAG, myInitialPauseState) \
	X(FLAG, myKeepAspectRatioFlag) X(TEXT, myModel) X(NUMBER, myModelX) X(NUMBER, myModelY) \
	X(NUMBER, myModelZ) X(NUMBER, myModelHeading) X(NUMBER, myCameraPitch) X(NUMBER, myCameraFOV) \
	X(NUMBER, myCheckBoxWidth) X(NUMBER, myCheckBoxHeight) X(NUMBER, myItemWidth) X(NUMBER, myItemHeight) \
	X(NUMBER, myItemSpacing) X(TEXT, myComboPrefab)

#define QG_DEFINITION_TYPE_FLAG bool
#define QG_DEFINITION_TYPE_TEXT QC_Str<char>
#define QG_DEFINITION_TYPE_LOCTEXT QC_Str<char16_t>
#define QG_DEFINITION_TYPE_INT s32
#define QG_DEFINITION_TYPE_NUMBER f32
#define QG_DEFINITION_TYPE_COLOR u32
#define QG_DEFINITION_TYPE_STATUS s32
#define QG_DEFINITION_TYPE_ASPECT s32
#define QG_DEFINITION_TYPE_STYLE s32

struct QG_WidgetDefinition
{
	enum : s32
	{
		ASPECT_STRETCH = 0,
		ASPECT_CENTRE = 1,
		ASPECT_LEFT = 2,
		ASPECT_RIGHT = 3,
	};

	QG_WidgetDefinition() { myTitleBarAlign = "LEFT"; }

	QG_Gui* myGui = nullptr;
	bool myIsEditableFlag = false;
	s32 myId = -1; // the definition's name hash
#define QG_DEFINITION_FIELD(aKind, aName) QG_DEFINITION_TYPE_##aKind aName = QG_DEFINITION_TYPE_##aKind();
	QG_WIDGET_DEFINITION_MEMBERS(QG_DEFINITION_FIELD)
#undef QG_DEFINITION_FIELD
};
