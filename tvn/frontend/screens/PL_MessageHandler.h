// PL_MessageHandler: the plain message box "MessageBox2": a message and an
// OK button that returns to the main menu, closing every other GUI.
#pragma once

#include "PL_FrontEndContext.h"
#include "QG_Handler.h"

class QG_Button;
class QG_TextLabel;

class PL_MessageHandler : public QG_Handler
{
public:
	explicit PL_MessageHandler(const PL_FrontEndContext& aContext);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;

private:
	PL_FrontEndContext myContext;
	s32 myOkButtonId;
	QG_Button* myOkButton = nullptr;
	QG_TextLabel* myMessageLabel = nullptr;
	const char* myReturnGuiName = nullptr;
};
