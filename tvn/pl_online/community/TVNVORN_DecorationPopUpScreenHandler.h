// TVNVORN_DecorationPopUpScreenHandler: the small pop-up that names a medal
// or a badge, explains it, tells what its next level needs and shows its
// stars (the medal pop-up TVNVORN_ProfileMedalPopUpScreenHandler and the
// badge pop-up TVNVORN_ProfileBadgePopUpScreenHandler are its two kinds).
//
// Widgets, looked up in this order at the first activation ("Medal" or
// "Badge" as the kind says): "myPlate_<kind>", "myPlate_Star_1" to
// "myPlate_Star_3", the labels "myText_<kind>Name", "myText_<kind>Info",
// "myText_<kind>Next", "myText_Star1Text", "myText_Star2Text",
// "myText_Star3Text" and "myButton_Close"; a missing one refuses the
// activation ("Failed to find widget '%s'"). The six label texts of the GUI
// file are the templates ("__MEDALNAME__", "__MEDALINFO__", "__MEDALNEXT__",
// "__STAR1TEXT__"; "__BADGE...__" for badges), kept once per kind for the
// process.
//
// The GUI stays active while the session lives; the pop-up is hidden and
// shown by widget states. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "TVNVORN_MedalRecord.h"

#include <string>

class QG_Button;
class QG_TextLabel;
class QG_Widget;

class TVNVORN_DecorationPopUpScreenHandler : public QG_Handler, public QG_IHideableScreen
{
public:
	enum : s32
	{
		TEMPLATE_NAME,
		TEMPLATE_INFO,
		TEMPLATE_NEXT,
		TEMPLATE_STAR1,
		TEMPLATE_STAR2,
		TEMPLATE_STAR3,
		TEMPLATE_COUNT,
	};
	using Templates = std::u16string[TEMPLATE_COUNT];

	// aKind "Medal" or "Badge"; aNamePlaceholder ... the kind's placeholders;
	// aTemplates the kind's process-wide templates.
	TVNVORN_DecorationPopUpScreenHandler(QG_Manager* aManager, const char* aGuiName, const char* aKind,
		const char16_t* aNamePlaceholder, const char16_t* anInfoPlaceholder, const char16_t* aNextPlaceholder,
		Templates& aTemplates);
	~TVNVORN_DecorationPopUpScreenHandler() override;

	// Shows the pop-up with aRecord; the stars are the files of
	// aStarImages (the profile pop-up's star pictures).
	void Show(const TVNVORN_MedalRecord& aRecord, const std::string (&aStarImages)[TVNVORN_MedalRecord::MAX_STARS]);
	bool IsHidden() const { return myHiddenFlag; }

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool Update() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	// QG_IHideableScreen
	void Hide(bool aHideFlag) override;

private:
	bool PrivSetUp();

	std::string myKind;
	const char16_t* myNamePlaceholder;
	const char16_t* myInfoPlaceholder;
	const char16_t* myNextPlaceholder;
	Templates& myTemplates;
	QG_Widget* myPlate = nullptr;
	QG_Widget* myStarPlates[TVNVORN_MedalRecord::MAX_STARS] = {};
	QG_TextLabel* myLabels[TEMPLATE_COUNT] = {};
	QG_Button* myCloseButton = nullptr;
	bool mySetUpFlag = false;
	bool myHiddenFlag = true;
};
