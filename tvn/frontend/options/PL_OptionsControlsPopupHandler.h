// PL_OptionsControlsPopupHandler: the binding conflict dialog
// "OptionsControlsPopup" of the controls pages. It names the action that
// would lose its key and the action that would take it, and keeps the
// player's answer (Yes: take the key away, No: keep it) until the key
// binder (PL_KeyBinder) takes it. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

class QG_Button;
class QG_TextLabel;
struct PL_FrontEndContext;

class PL_OptionsControlsPopupHandler : public QG_Handler
{
public:
	enum : s32
	{
		ANSWER_NONE = -1,
		ANSWER_NO = 0,
		ANSWER_YES = 1,
	};

	explicit PL_OptionsControlsPopupHandler(const PL_FrontEndContext& aContext);

	// Looks up the seven widgets; false (logged) when one is missing.
	bool Activate() override;
	// Saves the current profile.
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override { return true; }

	// The answer since the last take, which resets it to ANSWER_NONE.
	s32 TakeAnswer();
	s32 GetAnswer() const { return myAnswer; }
	// The two action names, each label keeping its colour.
	void SetKeyTexts(const char16_t* anOldName, const char16_t* aNewName);

private:
	void PrivAnswer(s32 anAnswer);

	const PL_FrontEndContext& myContext;
	s32 myAnswer = ANSWER_NONE;
	QG_TextLabel* myInfo = nullptr;
	QG_TextLabel* myReplace = nullptr;
	QG_TextLabel* myWith = nullptr;
	QG_TextLabel* myOldKey = nullptr;
	QG_TextLabel* myNewKey = nullptr;
	QG_Button* myYes = nullptr;
	QG_Button* myNo = nullptr;
};
