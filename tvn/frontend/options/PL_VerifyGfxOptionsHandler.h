// PL_VerifyGfxOptionsHandler: "AcceptVideoSettings", shown after every
// apply of the graphics settings. OK keeps the new settings; Cancel, Escape
// or 15 seconds of the frame clock's real time without an answer restore
// the backup taken before the apply and set the graphics up again. The
// "Text2" warning shows when the new settings ask for more than is
// recommended here. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

#include <memory>

class QG_Widget;
struct PL_FrontEndContext;
struct PL_GraphicsOptionsState;
class PLCO_GameOptions;

class PL_VerifyGfxOptionsHandler : public QG_Handler
{
public:
	static constexpr f64 CONFIRM_SECONDS = 15.0;

	PL_VerifyGfxOptionsHandler(const PL_FrontEndContext& aContext, std::shared_ptr<PL_GraphicsOptionsState> aState);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	// The backup becomes live again; false when the graphics cannot be set
	// up with it.
	bool Revert();

private:
	void PrivClose();

	const PL_FrontEndContext& myContext;
	std::shared_ptr<PL_GraphicsOptionsState> myState;
	f64 myShownTime = 0.0;
	QG_Widget* myFocusWidget = nullptr;
};
