// PL_OptionsVisualAdvancedHandler: the advanced graphics page
// "OptionsGraphicsAdvanced": every single quality option of the graphics
// page's working copy as one line of the option list "myOptionList" (a
// choice or a check line), applied through the graphics page so that its
// confirmation serves both pages. Lines are kept in the order of the page's
// line table and found by their row in it, never by their label (labels
// are localised and may be missing or alike).
//
// Dependent lines: a pixel-shader level of 0 disables and clears the
// effects that need shaders, PostFX off its three sub-effects, terrain of
// low quality the craters; texture levels the memory cannot carry are
// disabled. "Aniso" shows its fourth line ("AF_16x") for a stored value
// above 7 and stores 16 for it. Main thread only.
#pragma once

#include "PL_FrontEndContext.h"
#include "QC_Types.h"
#include "QG_Handler.h"
#include "TVNVORN_GenericQuestion.h"

class PLCO_GameOptions;
class QG_OptionList;

class PL_OptionsVisualAdvancedHandler : public QG_Handler, public TVNVORN_GenericQuestion::GenericQuestionListener
{
public:
	explicit PL_OptionsVisualAdvancedHandler(const PL_FrontEndContext& aContext);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	void OnQuestionResponse(s32 aKind) override;

	// Writes every line into the working copy and applies it through the
	// graphics page.
	bool ApplyOptions();
	void UpdateDependentOptions();

	// The row of a line's key in the line table; -1 for none.
	static s32 FindLine(const char* aKey);
	static s32 GetLineCount();

	// Set by the confirmation screen after a revert.
	bool myReloadFlag = false;

private:
	void PrivDisableLine(const char* aKey);
	void PrivEnableLine(const char* aKey);
	bool PrivIsChecked(const char* aKey) const;
	s32 PrivSelection(const char* aKey) const;

	const PL_FrontEndContext& myContext;
	QG_OptionList* myList = nullptr;
	PL_FrontEndContext::DisplayInfo myDisplay;
};
