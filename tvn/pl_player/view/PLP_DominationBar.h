// PLP_DominationBar: the GUI widget ("PLP_DominationBar" in GUI files) that
// shows the balance between the two teams as a bar of two small 3D scenes:
// the local team's model fills the left part, the other team's the right
// part, split at the current balance. The models play a livelier animation
// as the map's destruction grows. Set up by the domination bar screen, the
// end-of-game screen and the side-choosing screen from their data block;
// drawn once per frame through the GUI drawer's model list.
//
// What the bar reads of the match each frame (the balance, the mode, the
// destruction) comes in a Frame record, which ReadFrame fills from the
// player view.
//
// In a clan match the screens that set the bar up put the two clans'
// emblems on its models (SetClanEmblems): the clans come from the online
// session's clan match lobby (TVNP_ClanMatchSource, installed by the
// session), the pictures from the online content cache (QVH_PCCCache).
//
// Main thread only, under the GUI lock.
#pragma once

#include "QG_Widget.h"

class Ice;
class PLP_Player;
class TVNP_ClanMatchSource;
struct PLCO_TeamPair;
struct QG_WidgetDefinition;

class PLP_DominationBar : public QG_Widget
{
public:
	enum : s32
	{
		STATE_SPLIT = 0,
		STATE_FIRST_TEAM = 1,
		STATE_SECOND_TEAM = 2,
	};
	// The animations of the destruction levels 0 to 3.
	static constexpr const char* ANIMATIONS[4] = {"STND", "WALK", "BACK", "READ"};
	static constexpr f32 DEGREES_TO_RADIANS = 0.017453292f;

	// What a frame of the bar reads of the match.
	struct Frame
	{
		// The balance factor of the view (0 to 1, the local team's share).
		f32 myBalance = 0.5f;
		// The assault mode, and whether the local team attacks in it.
		bool myAssaultFlag = false;
		bool myLocalAttacksFlag = false;
		// The local team is the first team.
		bool myLocalIsFirstTeamFlag = true;
		// The average of the view's destruction grid.
		f32 myDestruction = 0.0f;
		// The producer's fixed share of the first team (negative: none).
		f32 myFixedShare = -1.0f;
	};
	// The frame of the player view: its balance factor, its game mode's
	// kind, its own team against the match's pair of teams (null: the
	// first) and its destruction grid's average.
	static Frame ReadFrame(const PLP_Player& aView, const PLCO_TeamPair* aTeams);
	// Whether the view's own team is the first of aTeams (also without a
	// team of its own or without teams).
	static bool IsLocalTeamFirst(const PLP_Player& aView, const PLCO_TeamPair* aTeams);

	// The online service's clan match (not owned; null: none).
	static void SetClanMatchSource(const TVNP_ClanMatchSource* aSource) { ourClanMatchSource = aSource; }
	static const TVNP_ClanMatchSource* GetClanMatchSource() { return ourClanMatchSource; }

	PLP_DominationBar(s32 anId, QG_Gui* aGui);
	~PLP_DominationBar() override = default;

	// The base widget's set-up; false (logged) when it fails.
	bool Setup(const QG_WidgetDefinition& aDefinition);
	// Loads both teams' "myDominationBarModelFile" (from their faction data)
	// into the GUI drawer's model list, then reads the block's
	// "myDominationBar" values; false, and nothing read, when either model
	// cannot be loaded.
	bool Setup(const Ice* aBlock, const Ice* aFirstFaction, const Ice* aSecondFaction);
	// Only while the clan match lobby exists (the clan match source answers):
	// the local team's model (the first team's when aLocalIsFirstTeamFlag,
	// else the second's) takes the picture of the local team's clan, the
	// other model that of the opposing clan, each only when the online
	// content cache holds it, as the texture of every part of the model. A
	// side without a clan, an uncached picture or one that gives no texture
	// leaves its model as it is.
	void SetClanEmblems(bool aLocalIsFirstTeamFlag);

	// The rectangle follows the widget.
	bool Reload(const QG_WidgetDefinition& aDefinition) override;
	void UpdateLayout() override;
	// Queues the models with the frame last given (SetFrame).
	void Draw() override;

	void SetFrame(const Frame& aFrame) { myFrame = aFrame; }
	void SetState(s32 aState) override { myBarState = aState; }
	s32 GetState() const override { return myBarState; }
	// Both models drawn in full colour for one frame.
	void Highlight() { myHighlightFlag = true; }

	// The destruction level of a grid average: the average times 4 (at most
	// 1) against the three thresholds.
	s32 DestructionLevel(f32 anAverage) const { return DestructionLevel(anAverage, myThresholds); }
	static s32 DestructionLevel(f32 anAverage, const f32 (&someThresholds)[3]);
	s32 GetAnimationLevel() const { return myAnimationLevel; }
	// The split point of the last split draw (x, y in screen fractions).
	const f32* GetSplitPoint() const { return mySplitPoint; }
	const f32* GetRect() const { return myRect; }
	s32 GetModel(s32 aTeam) const { return myModels[aTeam]; }

private:
	void PrivUpdateRect();
	void PrivDrawModel(s32 aModel, f32 aLeft, f32 aRight, u32 aColor, u32 anAmbient);
	static void PrivSetEmblem(s32 aModel, u32 aClanId);

	static inline const TVNP_ClanMatchSource* ourClanMatchSource = nullptr;

	f32 myRect[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // left, top, right, bottom
	s32 myBarState = STATE_SPLIT;
	bool myHighlightFlag = false;
	f32 myModelPosition[3] = {0.0f, 0.0f, 0.0f};
	f32 myHeading = 0.0f;
	f32 myCameraPitch = 0.0f;
	f32 myCameraFieldOfView = 0.0f;
	f32 mySplitPoint[2] = {0.0f, 0.0f};
	s32 myModels[2] = {-1, -1};
	s32 myAnimationLevel = -1;
	f32 myThresholds[3] = {0.0f, 0.0f, 0.0f};
	Frame myFrame;
};
