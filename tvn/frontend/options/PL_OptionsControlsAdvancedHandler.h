// PL_OptionsControlsAdvancedHandler: the advanced controls page
// "OptionsControlsAdvanced_WIP": one line of its option list per named game
// action that the basic page does not offer, each with a binding button run
// by a key binder (PL_KeyBinder). The lines are built on the first
// activation; actions without a display name have none. Main thread only.
#pragma once

#include "PL_KeyBinder.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QG_Handler.h"
#include "TVNVORN_GenericQuestion.h"

class QG_Button;
class QG_OptionList;
struct PL_FrontEndContext;

class PL_OptionsControlsAdvancedHandler : public QG_Handler, public TVNVORN_GenericQuestion::GenericQuestionListener
{
public:
	explicit PL_OptionsControlsAdvancedHandler(const PL_FrontEndContext& aContext);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	void OnQuestionResponse(s32 aKind) override;

	PL_KeyBinder& GetBinder() { return myBinder; }
	// The action of each line, in line order.
	const QC_GrowingArray<s32>& GetLineActions() const { return myLineActions; }

private:
	void PrivBuildList(const Ice* aTexts);
	void PrivOnButton(QG_Button* aButton, void* aUserPointer);

	const PL_FrontEndContext& myContext;
	PL_KeyBinder myBinder;
	QG_Button* myMouseButton = nullptr;
	QG_Button* myCameraButton = nullptr;
	QG_OptionList* myList = nullptr;
	bool myBuildFlag = true;
	QC_GrowingArray<s32> myOffered;
	QC_GrowingArray<QG_Button*> myLineButtons;
	QC_GrowingArray<s32> myLineActions;
};
