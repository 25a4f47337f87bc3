// TVNP_ServerPanel: the message-of-the-day panel of the choice screens (see
// the header).
#include "TVNP_ServerPanel.h"

#include "TVNP_ScreenWidget.h"
#include "PLP_TextFormat.h"

#include "QC_StrConvert.h"
#include "QG_Gui.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QG_Widget.h"

// Each lookup overwrites its pointer, with null when the widget is missing or of another type.
// aFoundFlag is only ever cleared here, so the caller has to start it as true. The order of the
// plates does not matter to Show, which treats them all alike.
void TVNP_ServerPanel::Find(QG_Gui* aGui, bool& aFoundFlag)
{
	TVNP_FindScreenWidget(aGui, "myPlate_ServerInformationLeft", myPlates[0], aFoundFlag);
	TVNP_FindScreenWidget(aGui, "myPlate_ServerInformationRight", myPlates[1], aFoundFlag);
	TVNP_FindScreenWidget(aGui, "myPlate_ServerInformationBG", myPlates[2], aFoundFlag);
	TVNP_FindScreenWidget(aGui, "myPlate_ServerInformationCornerBL", myPlates[3], aFoundFlag);
	TVNP_FindScreenWidget(aGui, "myPlate_ServerInformationCornerUL", myPlates[4], aFoundFlag);
	TVNP_FindScreenWidget(aGui, "myPlate_ServerInformationCornerUR", myPlates[5], aFoundFlag);
	TVNP_FindScreenWidget(aGui, "myPlate_ServerInformationCornerBR", myPlates[6], aFoundFlag);
	TVNP_FindScreenWidget(aGui, "myPlate_ServerInformationBorderLeft", myPlates[7], aFoundFlag);
	TVNP_FindScreenWidget(aGui, "myPlate_ServerInformationBorderRight", myPlates[8], aFoundFlag);
	TVNP_FindScreenWidget(aGui, "myTextLabel_ServerInformation", myHeader, aFoundFlag);
	TVNP_FindScreenWidget(aGui, "myPlate_Banner", myBanner, aFoundFlag);
	TVNP_FindScreenWidget(aGui, "myPlate_BannerBG", myBannerBackground, aFoundFlag);
	TVNP_FindScreenWidget(aGui, "myPlate_TextBG", myPlates[9], aFoundFlag);
	TVNP_FindScreenWidget(aGui, "myTextList_ServerInformationText", myText, aFoundFlag);
}

void TVNP_ServerPanel::Show(const Ice* aTextData, const std::string& aMessage)
{
	// These four are used without further tests below, so nothing is shown unless all are there.
	// The plates are tested one by one instead.
	if (!myHeader || !myText || !myBanner || !myBannerBackground)
		return;
	myBanner->SetState(QG_Widget::STATE_HIDDEN);
	myBannerBackground->SetState(QG_Widget::STATE_HIDDEN);
	myHeader->SetText(PLP_LocText(aTextData, "myTUIText.myMOTDHeaderText").c_str());
	// One state drives the plates, the header and the text, so the frame never stands without its
	// message.
	const s32 state = aMessage.empty() ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL;
	for (QG_Widget* plate : myPlates)
	{
		if (plate)
			plate->SetState(state);
	}
	myHeader->SetState(state);
	myText->SetState(state);
	if (aMessage.empty())
		return;
	// The list is emptied first, otherwise opening the screen again would add the message a second
	// time.
	myText->Clear();
	// The message is UTF-8 and the list takes 16-bit text. Should the conversion leave no text, an
	// empty entry is added rather than a null pointer passed.
	QC_Str<char16_t> wide;
	QC_Utf8ToWide(wide, aMessage.c_str());
	(void)myText->AddItem(0xFFFFFFFFu, 0, wide.GetText() ? wide.GetText() : u"");
}
