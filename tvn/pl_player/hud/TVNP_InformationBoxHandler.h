// TVNP_InformationBoxHandler: the screen of the GUI "InformationBox", the
// tool-tip box of the in-game screens. It takes no input; every frame it
// reads the pointer's information record (PLP_TooltipInfo, the pointer's
// QG_ToolTipInfo) and, when the record asks for a box, fills a headline, the
// key bound to the command, a unit line with its picture, a description, up
// to three facts with pictures and an instruction, stacked top-down and
// then moved so that the box grows upwards from a fixed bottom edge.
//
// Screens fill the record three ways: a tooltip key (key mode: the texts of
// "myInformationBoxes.<key>" of the data), explicit texts (text mode: text
// 1 the headline, text 2 the description, reference 1 the command, text 3
// the instruction, the line pairs the facts) or a unit (unit mode: as text
// mode, text 4 the unit state, text 5 the hold-fire text, reference 2 the
// unit picture). A record holds for one frame: the box takes its modes
// when it lays it out, and the screens fill it again each frame the pointer
// stays over their item. The combat screen activates and deactivates the
// box with itself. Positions are screen fractions. Main thread only.
#pragma once

#include "QG_Handler.h"

#include <string>

class Ice;
class PLCO_ControllerOptions;
class QG_Device;
class QG_TextLabel;
class QG_ToolTipInfo;
class QG_Widget;

class TVNP_InformationBoxHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "InformationBox";

	// aData holds "myInformationBoxes"; aTexts the game texts
	// ("myOptions.MouseWheelDown", ...); aPointer gives the record (each may
	// be null). Registers under "InformationBox".
	TVNP_InformationBoxHandler(QG_Manager* aManager, const Ice* aData, const Ice* aTexts, QG_Device* aPointer);
	// Null when out of memory.
	static TVNP_InformationBoxHandler* Create(QG_Manager* aManager, const Ice* aData, const Ice* aTexts, QG_Device* aPointer);

	// The first time: binds the widgets and measures the dummies; false
	// (logged "Failed to find widget '%s'") when one is missing.
	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& /*anEvent*/) override { return true; }
	// Lays the box out from the record (always true).
	bool Update() override;

	// Hides every widget of the box.
	void HideAll();
	// The key-binding text of a command (an action name): a key's name,
	// two keys joined by "+", the mouse wheel or "Mouse button <n>"; empty
	// when unbound.
	std::u16string GetShortcutText(const char* aCommand) const;
	// The bindings the shortcut texts come from (null: the match's).
	void SetKeyBindings(const PLCO_ControllerOptions* aBindings) { myKeyBindings = aBindings; }
	bool IsShown() const { return myShownFlag; }

private:
	struct Texts
	{
		std::u16string myHeadline;
		std::string myShortcut;
		std::u16string myDescription;
		std::u16string myInstruction;
		std::u16string myUnitState;
		std::u16string myHoldFire;
		std::string myUnitImage;
		std::string myFactPictures[3];
		std::u16string myFactTexts[3];
	};
	bool PrivBind();
	bool PrivCollect(const QG_ToolTipInfo& anInfo, Texts& aTextsOut) const;
	void PrivShow(QG_Widget* aWidget, f32 aY);
	// Shows aText in aLabel at aY; the height it takes with the gap below.
	f32 PrivShowText(QG_TextLabel* aLabel, const std::u16string& aText, f32 aY);
	const PLCO_ControllerOptions* PrivBindings() const;

	const Ice* myData;
	const Ice* myTexts;
	QG_Device* myCursor;
	const PLCO_ControllerOptions* myKeyBindings = nullptr;
	bool myInitialisedFlag = false;
	bool myShownFlag = false;

	QG_Widget* myBackground = nullptr;
	QG_TextLabel* myHeadlineLabel = nullptr;
	QG_TextLabel* myShortcutLabel = nullptr;
	QG_TextLabel* myDescriptionLabel = nullptr;
	QG_TextLabel* myInstructionLabel = nullptr;
	QG_Widget* myFactPlates[3] = {};
	QG_TextLabel* myFactLabels[3] = {};
	QG_TextLabel* myUnitStateLabel = nullptr;
	QG_Widget* myUnitImage = nullptr;

	f32 myBottom = 0.0f;
	f32 myGap = 0.0f;
	f32 myHeadlineHeight = 0.0f;
	f32 myFactSpacing = 0.0f;
	// The widgets shown this frame (moved by the anchoring).
	QG_Widget* myShown[12] = {};
	s32 myShownCount = 0;
};
