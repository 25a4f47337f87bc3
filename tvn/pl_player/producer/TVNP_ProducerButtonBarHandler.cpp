// TVNP_ProducerButtonBarHandler: the button bar's screen (see the header).
#include "TVNP_ProducerButtonBarHandler.h"

#include "TVNP_ProducerButtonBar.h"
#include "TVNP_ProducerGui.h"
#include "PLP_Player.h"
#include "PLP_UIHandler.h"

#include "QC_Hash.h"
#include "QG_Event.h"
#include "QG_Gui.h"

TVNP_ProducerButtonBarHandler::TVNP_ProducerButtonBarHandler(QG_Manager* aManager, PLP_Player& aView, QG_Device* aPointer)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
	, myPointer(aPointer)
{
	ourInstance = this;
}

TVNP_ProducerButtonBarHandler::~TVNP_ProducerButtonBarHandler()
{
	// The GUI owns the bar, so the pointer is only dropped here, before the GUI is detached.
	myBar = nullptr;
	TVNP_DetachProducerGui(myManager, myOwnGui);
	// A later instance may have published itself since; its pointer must survive this destructor.
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool TVNP_ProducerButtonBarHandler::AttachGui()
{
	if (!myOwnGui)
		myOwnGui = TVNP_AttachProducerGui(myManager, ourGuiName);
	return myOwnGui != nullptr;
}

bool TVNP_ProducerButtonBarHandler::Activate()
{
	if (!myBar && myGui)
	{
		// The GUI owns the bar from here on.
		auto* bar = new TVNP_ProducerButtonBar(s32(QC_HashString("TVNP_ProducerButtonBar") & 0x3FFFFFFF), myGui, myPointer);
		if (!myGui->AddWidget(bar))
		{
			// The GUI took no ownership, so the bar is deleted here. myBar stays null and the next
			// activation tries again.
			delete bar;
			return true;
		}
		myBar = bar;
	}
	return true;
}

bool TVNP_ProducerButtonBarHandler::HandleEvent(QG_Event& anEvent)
{
	const PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	// With the pointer busy the event still counts as handled, but the world's mouse input is not
	// cancelled and the bar gets no click.
	if (ui && ui->IsPointerBusy())
		return true;
	myView.CancelWorldMouseInput();
	if (myBar && (anEvent.myFlags & QG_Event::FLAG_BUTTON_UP))
		(void)myBar->HandleClick(anEvent);
	return true;
}
