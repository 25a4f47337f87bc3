/*
 * Drives one button from two inputs, the session links and the frame clock. Flash only stores an
 * end time, and Update turns that time into a colour and the link into visibility.
 */
#include "PLP_MessageIndicator.h"

#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_Widget.h"
#include "QI_Time.h"

#include <cmath>
#include <utility>

PLP_MessageIndicator* PLP_MessageIndicator::ourInstance = nullptr;
PLP_MessageIndicator::SessionLinks PLP_MessageIndicator::ourLinks;

void PLP_MessageIndicator::SetSessionLinks(SessionLinks aLinks)
{
	ourLinks = std::move(aLinks);
}

PLP_MessageIndicator::~PLP_MessageIndicator()
{
	Bind(nullptr);
}

void PLP_MessageIndicator::Bind(QG_Button* aButton)
{
	// The old button gets its own colour back, or it could stay in the flash colour after being
	// dropped.
	if (myButton && myButton != aButton)
		myButton->myColor = myRestColor;
	myButton = aButton;
	myFlashEndTime = -1.0f;
	if (myButton)
	{
		myRestColor = myButton->myColor;
		ourInstance = this;
		Update();
	}
	else if (ourInstance == this)
		ourInstance = nullptr;
}

bool PLP_MessageIndicator::PrivInSession()
{
	return ourLinks.myInSession && ourLinks.myInSession();
}

bool PLP_MessageIndicator::IsFlashing() const
{
	return QI_Time::ourCurrentTime < myFlashEndTime;
}

bool PLP_MessageIndicator::Flash()
{
	if (IsFlashing())
		return false;
	myFlashEndTime = QI_Time::ourCurrentTime + ourFlashSeconds;
	QC_LOG("PLP_MessageIndicator: flashing for %.0f s from %.2f", double(ourFlashSeconds), double(QI_Time::ourCurrentTime));
	Update();
	return true;
}

void PLP_MessageIndicator::Update()
{
	if (!myButton)
		return;
	const bool shownFlag = PrivInSession();
	// The state is written only when visibility has to change, so a shown button in another state
	// is not forced to normal each frame.
	if ((myButton->GetState() == QG_Widget::STATE_HIDDEN) == shownFlag)
		myButton->SetState(shownFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
	bool litFlag = false;
	if (shownFlag && IsFlashing())
	{
		// The start is worked back from the end: 1.2 s in leaves 0.2, lit; 1.3 s leaves 0.3,
		// unlit.
		const f32 since = QI_Time::ourCurrentTime - (myFlashEndTime - ourFlashSeconds);
		litFlag = std::fmod(since, ourFlashPeriod) < ourFlashPeriod * 0.5f;
	}
	myButton->myColor = litFlag ? ourFlashColor : myRestColor;
}

bool PLP_MessageIndicator::HandleClick(s32 aWidgetId)
{
	if (!myButton || myButton->GetId() != aWidgetId)
		return false;
	if (PrivInSession() && ourLinks.myOpenContacts)
		ourLinks.myOpenContacts();
	return true;
}
