// QG_Video ("PLP_Video"): a button that plays a movie in its rectangle. The
// movie file is registered once with the drawer (QG_GuiDrawer::AddVideo,
// through the registry QG_GuiVideo) and each frame the widget queues a video
// command, which advances the movie while it is drawn. A file that cannot
// be played is logged ("Could not load video %s"); the button still draws.
#pragma once

#include "QG_Button.h"

class QG_Video : public QG_Button
{
public:
	// The process-wide movie volume that scales every video widget's.
	static f32 ourMovieVolume;

	QG_Video(s32 anId, QG_Gui* aGui);

	bool Init(const QG_WidgetDefinition& aDefinition);
	using QG_Widget::Setup;
	bool Setup(const QG_WidgetDefinition& aDefinition) { return Init(aDefinition); }
	bool SetVideo(const char* aFileName);
	s32 GetVideoIndex() const { return myVideoIndex; }
	void ApplyPause();
	void ApplyVolume();
	void GotoFrame(s32 aFrame);
	// The background in the button state's look, the movie, then the button's text.
	void Draw() override;

	bool myKeepAspectFlag = false;
	s32 myVideoIndex = -1;
	QC_Str<char> myVideoName;
	f32 myVolume = 1.0f;
	bool myPausedFlag = false;
};
