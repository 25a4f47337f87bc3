// PL_ErrorMessageHandler: the error dialog "TvN_GenericErrorDialog". It
// shows the messages of the application's error list one after another:
// OK, Enter or Escape moves to the next entry and shows it in the same
// dialog, and closes the dialog after the last. An entry whose show flag
// is clear is passed over unseen.
#pragma once

#include "PL_FrontEndContext.h"
#include "QG_Handler.h"

#include <string>

class QG_Button;
class QG_TextLabel;

class PL_ErrorMessageHandler : public QG_Handler
{
public:
	explicit PL_ErrorMessageHandler(const PL_FrontEndContext& aContext);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

private:
	void PrivClose();

	PL_FrontEndContext myContext;
	s32 myOkButtonId;
	QG_Button* myOkButton = nullptr;
	QG_TextLabel* myMessageLabel = nullptr;
	std::u16string myDefaultText;
};
