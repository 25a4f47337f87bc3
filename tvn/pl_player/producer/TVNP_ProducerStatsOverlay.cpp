/*
 * Gathers the shared statistics lines into one ordered list and stacks them in a panel whose
 * height follows from the lines shown. The constructor registers the fonts before it fetches the
 * lines, since new lines copy the font indices. Update refreshes the lines' values, while Draw and
 * GetLinesText only read what the last update left. The list owns one reference per line, returned
 * in the destructor.
 */
#include "TVNP_ProducerStatsOverlay.h"

#include "TVNP_PSL_AvailableCredits.h"
#include "TVNP_PSL_Domination.h"
#include "TVNP_PSL_FavoriteTA.h"
#include "TVNP_PSL_FortificationPercentage.h"
#include "TVNP_PSL_NumKills.h"
#include "TVNP_PSL_NumPerimeterPoints.h"
#include "TVNP_PSL_NumTAs.h"
#include "TVNP_PSL_NumVeterans.h"
#include "TVNP_PSL_ScoreFromTAs.h"
#include "TVNP_PSL_TAEfficiency.h"
#include "TVNP_PSL_TAPoints.h"
#include "TVNP_PSL_Teams.h"
#include "TVNP_ProducerDefaultStatsLine.h"
#include "TVNP_ProducerGuiHandler.h"

#include "QC_Hash.h"
#include "QC_StrConvert.h"
#include "QG_GuiDrawer.h"

TVNP_ProducerStatsOverlay::TVNP_ProducerStatsOverlay()
{
	myLines.Init(10, 10);
	ourInstance = this;
	PrivRegisterFonts();
	const QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	const s32 width = drawer ? drawer->GetScreenWidth() : 0;
	const s32 height = drawer ? drawer->GetScreenHeight() : 0;
	// Falls back to 1024 by 768, so a missing drawer or an empty screen size cannot cause a
	// division by zero.
	myPaddingX = 2.0f / f32(width > 0 ? width : 1024);
	myPaddingY = 2.0f / f32(height > 0 ? height : 768);
	// The array order is the table order from top to bottom and also the update order. Each Get
	// hands over a reference that this overlay must release.
	TVNP_ProducerStatsLine* lines[] = {TVNP_PSL_Teams::Get(), TVNP_PSL_Domination::Get(),
		TVNP_PSL_NumPerimeterPoints::Get(), TVNP_PSL_FortificationPercentage::Get(), TVNP_PSL_NumVeterans::Get(),
		TVNP_PSL_AvailableCredits::Get(), TVNP_PSL_TAPoints::Get(), TVNP_PSL_ScoreFromTAs::Get(),
		TVNP_PSL_TAEfficiency::Get(), TVNP_PSL_NumTAs::Get(), TVNP_PSL_FavoriteTA::Get(), TVNP_PSL_NumKills::Get()};
	// The teams and perimeter-points lines the producer screen holds were
	// made before the first overlay registered the fonts.
	for (TVNP_ProducerStatsLine* line : lines)
		if (line)
		{
			line->TakeFonts();
			myLines.Add(line);
		}
}

TVNP_ProducerStatsOverlay::~TVNP_ProducerStatsOverlay()
{
	for (TVNP_ProducerStatsLine* line : myLines)
		line->Release();
	myLines.Clear();
	// If a newer overlay has already made itself current, destroying the older one must leave that
	// pointer alone.
	if (ourInstance == this)
		ourInstance = nullptr;
}

void TVNP_ProducerStatsOverlay::PrivRegisterFonts()
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	// Without a drawer the indices stay -1, so a later overlay tries again.
	if (ourTextFont >= 0 || !drawer)
		return;
	// Heights in pixels of a 768-line screen; the drawer scales them.
	static constexpr struct
	{
		const char* myName;
		s32 myHeight;
	} fonts[3] = {{"TVNP_ProducerStatsOverlay::ourSmallTextFont", 15}, {"TVNP_ProducerStatsOverlay::ourTextFont", 22},
		{"TVNP_ProducerStatsOverlay::ourHeadingFont", 28}};
	// A font that cannot be made is logged and the others are still registered.
	for (const auto& font : fonts)
		if (!drawer->AddFont(QC_HashString(font.myName), font.myHeight, 255, 255, 255, false))
			QC_LOG("TVNP_ProducerStatsOverlay: could not make the font '%s'", font.myName);
	ourSmallTextFont = drawer->GetFontIndex(fonts[0].myName);
	ourTextFont = drawer->GetFontIndex(fonts[1].myName);
	ourHeadingFont = drawer->GetFontIndex(fonts[2].myName);
}

void TVNP_ProducerStatsOverlay::Update()
{
	for (TVNP_ProducerStatsLine* line : myLines)
		line->Update();
}

void TVNP_ProducerStatsOverlay::Draw(bool aLocalFlag, const f32 aRect[4])
{
	if (!QG_GuiDrawer::GetInstance())
		return;
	// 1.
	f32 height = 2.0f * myPaddingY;
	// The total is needed before anything is drawn, because it sets the panel's top. This filter
	// must match the one in the drawing loop, or the lines would no longer fit the panel.
	for (const TVNP_ProducerStatsLine* line : myLines)
		if (aLocalFlag || line->myValidFlag)
			height += line->GetHeight();
	// 2. The free height lies 40 % above the panel, 60 % below.
	const f32 top = aRect[1] + ((aRect[3] - aRect[1]) - height) * 0.4f;
	const f32 panel[4] = {aRect[0], top, aRect[2], top + height};
	// 3.
	TVNP_ProducerGuiHandler::DrawPanel(panel, myPaddingX, myPaddingY);
	// 4.
	f32 y = top + myPaddingY;
	for (TVNP_ProducerStatsLine* line : myLines)
	{
		if (!aLocalFlag && !line->myValidFlag)
			continue;
		const f32 lineHeight = line->GetHeight();
		const f32 rect[4] = {panel[0] + myPaddingX, y, panel[2] - myPaddingX, y + lineHeight};
		line->Draw(rect);
		y += lineHeight;
	}
}

std::string TVNP_ProducerStatsOverlay::GetLinesText() const
{
	std::string text;
	// The result is copied into a std::string because the converted buffer ends with the lambda.
	auto utf8 = [](const std::u16string& aText) {
		QC_Str<char> narrow;
		QC_WideToUtf8(narrow, aText.c_str());
		return std::string(narrow.GetText());
	};
	for (const TVNP_ProducerStatsLine* line : myLines)
	{
		// An empty label identifies the heading line here.
		const std::string label = line->myLabel.empty() ? std::string("Teams") : utf8(line->myLabel);
		const std::string left = line->myValidFlag ? utf8(line->myLeftValue) : "N/A";
		const std::string right = line->myValidFlag ? utf8(line->myRightValue) : "N/A";
		text += label + ": " + left + " | " + right + "\n";
	}
	return text;
}
