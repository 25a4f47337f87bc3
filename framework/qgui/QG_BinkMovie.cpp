/*
 * Plays a movie inside the GUI by decoding due frames into a texture and drawing it as a quad over
 * a screen rectangle. GetVideo opens a movie by name through Init and shares it by reference
 * count, and Release destroys it with the last reference. Each Render runs Decode, which advances
 * the clock and copies at most one frame, then PrivDrawQuad. myPlayTime and myFrameCount together
 * form the frame clock, so a seek sets both.
 */
#include "QG_BinkMovie.h"

#include "Ice.h"
#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QG_GuiDrawer.h"
#include "QG_MovieStream.h"
#include "QI_Time.h"
#include "QR_Console.h"
#include "QR_Render.h"
#include "QR_RenderD3D.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QS2_Engine.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace
{
	// One registered movie: its name and references.
	struct GuiVideoEntry
	{
		QC_Str<char> myName;
		s32 myReferenceCount = 1;
		QG_BinkMovie* myMovie = nullptr;
	};
	std::vector<GuiVideoEntry> locVideos;
	// Every movie that exists, for the global pause.
	std::vector<QG_BinkMovie*> locMovies;
}

void QG_BinkMovie::PauseAll(bool aPauseFlag)
{
	// The clock stood still during the pause, so without this request a resumed movie could show
	// nothing new until its next frame falls due.
	if (!aPauseFlag)
		for (QG_BinkMovie* movie : locMovies)
			if (!movie->myPausedFlag)
				movie->myShowNextFrameFlag = true;
	ourGlobalPauseFlag = aPauseFlag;
	// Sounds stop at once; they go on with their movie's next draw.
	if (aPauseFlag)
		for (QG_BinkMovie* movie : locMovies)
			movie->PrivUpdateSound();
}

void QG_GuiVideo::Install()
{
	QG_DrawerVideo::ourGetVideo = &GetVideo;
	if (QR_Console* console = QR_Console::ourConsole)
		console->AddVariable("DebugBink", &QG_BinkMovie::ourDebugFlag);
}

// A name already open returns the same movie with its count raised, so its users share one
// position, rectangle and pause state. Each successful call needs its own Release.
QG_DrawerVideo* QG_GuiVideo::GetVideo(const char* aFileName)
{
	const char* name = aFileName ? aFileName : "";
	for (GuiVideoEntry& entry : locVideos)
		if (QC_CompareNoCase(entry.myName.GetText(), name) == 0)
		{
			++entry.myReferenceCount;
			return entry.myMovie;
		}
	QG_BinkMovie* movie = new (std::nothrow) QG_BinkMovie(-1);
	if (!movie || !movie->Init(name, nullptr))
	{
		QC_LOG("QG_GuiVideo::GetVideo failed to Get %s", name);
		// Deleting null does nothing; otherwise the destructor takes the movie off locMovies and
		// frees what Init had opened. The registry has no entry for it yet.
		delete movie;
		return nullptr;
	}
	locVideos.insert(locVideos.begin(), GuiVideoEntry{QC_Str<char>(name), 1, movie});
	return movie;
}

s32 QG_GuiVideo::GetCount()
{
	return s32(locVideos.size());
}

// With two references the first call lowers the count to 1 and returns; the second erases the
// entry and deletes the object. A movie absent from the registry is deleted at once.
void QG_BinkMovie::Release()
{
	for (size_t i = 0; i < locVideos.size(); ++i)
		if (locVideos[i].myMovie == this)
		{
			if (--locVideos[i].myReferenceCount > 0)
				return;
			locVideos.erase(locVideos.begin() + std::ptrdiff_t(i));
			break;
		}
	delete this;
}

QG_BinkMovie::QG_BinkMovie(s32 aSoundTrack) : mySoundTrack(aSoundTrack)
{
	locMovies.push_back(this);
}

QG_BinkMovie::~QG_BinkMovie()
{
	locMovies.erase(std::find(locMovies.begin(), locMovies.end(), this));
	ReleaseSurface();
	PrivCloseSound();
	delete myStream;
}

bool QG_BinkMovie::Init(const char* aFileName, const char* aSubtitleFileName)
{
	myFrameCount = 0;
	myStream = QG_MovieStream::Open(aFileName);
	if (!myStream)
		return false;
	PrivOpenSound(aFileName);
	ResetRect();
	if (!aSubtitleFileName)
		return true;
	if (!PrivLoadSubtitles(aSubtitleFileName))
		return false;
	if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
		mySubtitleFont = drawer->GetFontIndex("SubtitleFont");
	return true;
}

bool QG_BinkMovie::PrivLoadSubtitles(const char* aFileName)
{
	IceOwner file(Ice::Create(aFileName));
	if (!file.Get())
		return true; // a subtitle file that cannot be loaded is no error
	const Ice* list = Ice::GetMember(file.Get(), "mySubtitleFile.mySubtitles", Ice::FAIL_SILENT);
	const u32 count = list ? Ice::GetNumMembers(list, true) : 0;
	if (count == 0)
	{
		QC_LOG("QG_BinkMovie::Init No subtitles in subtitle file '%s'.", aFileName);
		return false;
	}
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* node = Ice::GetMemberAtIndex(list, i);
		Subtitle subtitle;
		const char16_t* text = Ice::GetMemberValueLocString(node, "myText", Ice::FAIL_SILENT);
		subtitle.myText = text ? text : u"";
		subtitle.myStartTime = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myStartTime", node);
		subtitle.myVisibleTime = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myVisibleTime", node);
		if (!mySubtitles.empty())
		{
			Subtitle& previous = mySubtitles.back();
			// A subtitle may start exactly where the previous one ends. A visible time of 0 counts
			// as ending at its own start here, and the gap fills it just below: starts 2 and 5
			// give the first one 3 seconds.
			if (subtitle.myStartTime < previous.myStartTime + previous.myVisibleTime)
			{
				QC_LOG("QG_BinkMovie::Init subtitles not in order in '%s'.", aFileName);
				mySubtitles.clear();
				return false;
			}
			if (previous.myVisibleTime <= 0.0f)
				previous.myVisibleTime = subtitle.myStartTime - previous.myStartTime;
		}
		mySubtitles.push_back(subtitle);
	}
	if (mySubtitles.back().myVisibleTime <= 0.0f)
		mySubtitles.back().myVisibleTime = 100.0f;
	return true;
}

f64 QG_BinkMovie::GetFrameRate() const
{
	return myStream ? myStream->GetFrameRate() : 0.0;
}

u32 QG_BinkMovie::GetMovieFrameCount() const
{
	return myStream ? myStream->GetFrameCount() : 0;
}

bool QG_BinkMovie::PrivMakeTexture()
{
	if (myTexture)
		return true;
	if (!myStream || !QR_Render::ourRenderer)
		return false;
	// Zero pixels make the texture start as transparent black. The buffer has to live until
	// GetTexture returns.
	std::vector<u32> cleared(size_t(myStream->GetWidth()) * size_t(myStream->GetHeight()), 0u);
	QR_TexturePicture picture;
	picture.myWidth = myStream->GetWidth();
	picture.myHeight = myStream->GetHeight();
	picture.myBitsPerPixel = 32;
	picture.myPixels = cleared.data();
	myTextureName.Format("BinkMovie_%x.dum", u32(reinterpret_cast<uintptr_t>(this)));
	myTexture = QR_Texture::GetTexture(myTextureName, nullptr, 0,
		QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_KEEP_SIZE | QR_TEXTURE_NO_DDS | QR_TEXTURE_NO_FALLBACK, &picture, -1);
	if (myTexture)
		mySurface = QR_Surface::GetInstanceWithTexture("INTERNAL_SOLID", myTextureName);
	return myTexture != nullptr;
}

// The surface goes before the texture it draws with. Both pointers become null, so the next Decode
// can make them again; the new texture stays cleared until another frame is copied.
void QG_BinkMovie::ReleaseSurface()
{
	delete mySurface;
	mySurface = nullptr;
	if (myTexture)
		myTexture->Release();
	myTexture = nullptr;
}

bool QG_BinkMovie::PrivCopyFrame()
{
	// After a seek the key frame is already decoded.
	if (!myKeyFrameReadyFlag && !myStream->DecodeFrame())
		return true; // the end: the last frame stays
	myKeyFrameReadyFlag = false;
	myFrameCount = myStream->GetFrameNumber();
	const s32 width = myTexture->myWidth;
	const s32 height = myTexture->myHeight;
	// The texture's texels are 0xAARRGGBB: the frame comes as BGRA bytes
	// straight into them.
	myTexels.resize(size_t(width) * size_t(height), 0u);
	std::vector<u32>& texels = myTexels;
	if (!myStream->CopyFrame(reinterpret_cast<u8*>(texels.data()), width * 4, width, height, true))
	{
		QC_LOG("Bink failed to lock texture");
		return false;
	}
	if (ourDebugFlag)
	{
		// The part of the texture the movie covers.
		const s32 columns = std::min(width, myStream->GetWidth());
		const s32 rows = std::min(height, myStream->GetHeight());
		f64 sums[4] = {};
		for (s32 y = 0; y < rows; ++y)
			for (s32 x = 0; x < columns; ++x)
			{
				// Rows step by the texture's width, which may exceed the movie's. A texel of
				// 0xFF102030 adds 48, 32, 16 and 255 to the blue, green, red and alpha sums.
				const u32 texel = texels[size_t(y) * size_t(width) + size_t(x)];
				for (s32 c = 0; c < 4; ++c)
					sums[c] += f64((texel >> (8 * c)) & 0xFF);
			}
		const f64 count = std::max(1.0, f64(columns) * f64(rows));
		QC_LOG("Average bink colors %f %f %f %f", sums[0] / count, sums[1] / count, sums[2] / count, sums[3] / count);
	}
	QR_Render::ourRenderer->UploadTexture(myTexture, texels.data());
	return true;
}

bool QG_BinkMovie::Decode(bool aWaitFlag)
{
	if (!PrivMakeTexture())
	{
		QC_LOG("Bink have no moviesurface");
		return true;
	}
	PrivUpdateSound();
	if (!IsHeld())
		myPlayTime += f64(QI_Time::ourElapsedTime.load());
	if (aWaitFlag)
		PrivWaitForFrame();
	// At 25 frames per second with myFrameCount at 10, the next frame is due from 0.4 s on. With
	// clock and count at 0 the first frame is due at once. A late movie catches up by one frame
	// per call.
	const bool dueFlag = myPlayTime * GetFrameRate() >= f64(myFrameCount);
	if (dueFlag || myShowNextFrameFlag)
	{
		myShowNextFrameFlag = false;
		return PrivCopyFrame();
	}
	return true;
}

// Loops on the message pump, adding the real milliseconds to the movie clock. At 25 frames per
// second with myFrameCount at 10 and the clock at 0.38 s, it returns after about 20 ms. A rate of
// 0 is turned away because the loop could never reach its count.
void QG_BinkMovie::PrivWaitForFrame()
{
	QR_DeviceWindows* windows = QR_RenderD3D::ourWindows;
	const f64 rate = GetFrameRate();
	// A held movie's frame never comes due.
	if (!windows || IsHeld() || myShowNextFrameFlag || rate <= 0.0)
		return;
	u64 last = windows->GetMilliseconds();
	while (myPlayTime * rate < f64(myFrameCount))
	{
		if (!windows->PumpMessages())
			return;
		const u64 now = windows->GetMilliseconds();
		myPlayTime += f64(now - last) / 1000.0;
		last = now;
	}
}

bool QG_BinkMovie::Render(bool aWaitFlag)
{
	if (!Decode(aWaitFlag))
		return false;
	PrivDrawQuad();
	return true;
}

void QG_BinkMovie::PrivDrawQuad()
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!render || !mySurface)
		return;
	struct Vertex
	{
		f32 myX, myY, myZ, myRhw;
		u32 myColor;
		f32 myU, myV;
	};
	static_assert(sizeof(Vertex) == QG_GuiDrawer::VERTEX_SIZE);
	render->SetObjectConstants(mySurface, 0xFFFFFFFF, -1.0f, -1);
	const f32 width = f32(render->mySettings.myWidth);
	const f32 height = f32(render->mySettings.myHeight);
	// Fractions of the screen become pixels, and the half pixel shift puts texel centres on pixel
	// centres. A full width of 1024 runs from -0.5 to 1023.5.
	const f32 x0 = myRect[0] * width - 0.5f;
	const f32 y0 = myRect[1] * height - 0.5f;
	const f32 x1 = myRect[2] * width - 0.5f;
	const f32 y1 = myRect[3] * height - 0.5f;
	void* vertexPointer = nullptr;
	u16* indices = nullptr;
	s32 baseVertex = 0;
	if (!render->DrawWithBaseIndex(QG_GuiDrawer::VERTEX_SIZE, &vertexPointer, 4, &indices, 6, &baseVertex))
		return;
	Vertex* vertices = static_cast<Vertex*>(vertexPointer);
	vertices[0] = {x0, y0, 0.5f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f};
	vertices[1] = {x1, y0, 0.5f, 1.0f, 0xFFFFFFFF, 1.0f, 0.0f};
	vertices[2] = {x1, y1, 0.5f, 1.0f, 0xFFFFFFFF, 1.0f, 1.0f};
	vertices[3] = {x0, y1, 0.5f, 1.0f, 0xFFFFFFFF, 0.0f, 1.0f};
	const u16 pattern[6] = {0, 1, 2, 0, 2, 3};
	for (s32 k = 0; k < 6; ++k)
		indices[k] = u16(baseVertex + pattern[k]);
	render->DrawIndexedBufferRange(QR_IndexedDraw{render->myDynamicVertexBuffer, render->myDynamicIndexBuffer, 0, 4, 2});
}

// With 300 frames, 0 becomes 1 and 300 becomes 299. If a seek to 120 lands on key frame 100,
// myFrameCount is set to 99 and, at 25 frames per second, myPlayTime to 3.96 s, so clock and
// picture agree. A landing of 0 leaves the movie as it was.
void QG_BinkMovie::GotoFrame(s32 aFrame)
{
	const u32 count = GetMovieFrameCount();
	if (!myStream || count == 0)
		return;
	u32 frame = aFrame <= 0 ? 1u : u32(aFrame);
	if (frame >= count)
		frame = count - 1;
	const u32 landing = myStream->SeekToKeyFrame(frame);
	if (landing == 0)
		return;
	// The key frame is decoded: the next Decode shows it.
	myFrameCount = landing - 1;
	myPlayTime = f64(myFrameCount) / GetFrameRate();
	// The sound starts again from the key frame's time at the next draw.
	if (mySound)
	{
		if (mySoundStartedFlag)
			mySound->Stop();
		mySound->SetStartPosition(f32(myPlayTime), true);
		mySoundStartedFlag = false;
	}
	// Both flags are needed: myShowNextFrameFlag makes the next Decode copy even while the movie
	// is held, and myKeyFrameReadyFlag keeps PrivCopyFrame from decoding past the key frame.
	myKeyFrameReadyFlag = true;
	myShowNextFrameFlag = true;
}

void QG_BinkMovie::SetVolume(f32 aVolume)
{
	myVolume = std::clamp(aVolume, 0.0f, 1.0f);
	if (mySound)
		mySound->myVolume = myVolume;
}

void QG_BinkMovie::Place(const f32 aRect[4], bool aKeepAspectFlag)
{
	for (s32 i = 0; i < 4; ++i)
		myRect[i] = aRect[i];
	myKeepAspectFlag = aKeepAspectFlag;
	if (aKeepAspectFlag)
		FitToAspect();
}

// f and g are movie pixels per screen pixel across and down; the side with the larger ratio stays
// and the other shrinks around its centre. A 1920 x 1080 movie on a full 1024 x 768 screen has f
// 1.875 and g 1.406, so its height becomes 0.75, from 0.125 to 0.875. Without a stream, a renderer
// or a visible area the rectangle is unchanged.
void QG_BinkMovie::FitToAspect()
{
	const QR_Render* render = QR_Render::ourRenderer;
	if (!myStream || !render)
		return;
	const s32 pixelWidth = s32(f32(render->mySettings.myWidth) * (myRect[2] - myRect[0]));
	const s32 pixelHeight = s32(f32(render->mySettings.myHeight) * (myRect[3] - myRect[1]));
	if (pixelWidth <= 0 || pixelHeight <= 0)
		return;
	const f32 f = f32(myStream->GetWidth()) / f32(pixelWidth);
	const f32 g = f32(myStream->GetHeight()) / f32(pixelHeight);
	if (f > g)
	{
		const f32 height = (myRect[3] - myRect[1]) * g / f;
		const f32 top = myRect[1] + ((myRect[3] - myRect[1]) - height) * 0.5f;
		myRect[1] = top;
		myRect[3] = top + height;
	}
	else
	{
		const f32 width = (myRect[2] - myRect[0]) * f / g;
		const f32 left = myRect[0] + ((myRect[2] - myRect[0]) - width) * 0.5f;
		myRect[0] = left;
		myRect[2] = left + width;
	}
}

void QG_BinkMovie::ResetRect()
{
	myRect[0] = myRect[1] = 0.0f;
	myRect[2] = myRect[3] = 1.0f;
	myKeepAspectFlag = true;
	FitToAspect();
}

const char16_t* QG_BinkMovie::GetCurrentSubtitle()
{
	const f64 rate = GetFrameRate();
	if (mySubtitles.empty() || rate <= 0.0)
		return nullptr;
	// Time comes from the frame count, not from myPlayTime, so the text keeps with the picture.
	// The index only moves forward. At 25 frames per second a subtitle starting at 2 s for 3 s
	// shows from frame 50 through 124.
	const f32 time = f32(f64(myFrameCount) / rate);
	while (myCurrentSubtitle < mySubtitles.size() &&
		time >= mySubtitles[myCurrentSubtitle].myStartTime + mySubtitles[myCurrentSubtitle].myVisibleTime)
		++myCurrentSubtitle;
	if (myCurrentSubtitle >= mySubtitles.size() || mySubtitles[myCurrentSubtitle].myStartTime > time)
		return nullptr;
	return mySubtitles[myCurrentSubtitle].myText.GetText();
}
