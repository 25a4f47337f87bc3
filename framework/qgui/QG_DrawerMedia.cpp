// The drawer's side of the models and movies in widgets: the registries'
// entries it holds, the model and video commands and the model view.
#include "QG_DrawerMedia.h"

#include "QC_Hash.h"
#include "QG_GuiDrawer.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Null until assigned; while a getter is null, adding a name that is not yet listed returns -1.
QG_DrawerModel* (*QG_DrawerModel::ourGetModel)(const char* aFileName) = nullptr;
QG_DrawerVideo* (*QG_DrawerVideo::ourGetVideo)(const char* aFileName) = nullptr;
bool QG_DrawerVideo::ourGlobalPauseFlag = false;

namespace
{
	// Finds or appends a media entry and returns its index, matching names by hash alone. Adding
	// A, B and A again gives 0, 1 and 0, and the getter runs only for the first two. A failed
	// lookup is not stored, so the next call with that name asks again.
	template <typename T>
	s32 locAddMedia(std::vector<T>& anEntries, const char* aFileName, auto aGetter)
	{
		if (!aFileName || !aFileName[0])
			return -1;
		const u32 hash = QC_HashString(aFileName);
		for (size_t i = 0; i < anEntries.size(); ++i)
			if (anEntries[i].myNameHash == hash)
				return s32(i);
		auto* media = aGetter ? aGetter(aFileName) : nullptr;
		if (!media)
			return -1;
		anEntries.push_back({hash, media});
		return s32(anEntries.size()) - 1;
	}
}

s32 QG_GuiDrawer::AddModel(const char* aFileName)
{
	return locAddMedia(myModels, aFileName, QG_DrawerModel::ourGetModel);
}

s32 QG_GuiDrawer::AddVideo(const char* aFileName)
{
	return locAddMedia(myVideos, aFileName, QG_DrawerVideo::ourGetVideo);
}

QR_MainObject* QG_GuiDrawer::GetModelObject(s32 anIndex) const
{
	return anIndex >= 0 && size_t(anIndex) < myModels.size() ? myModels[size_t(anIndex)].myMedia->GetObject() : nullptr;
}

void QG_GuiDrawer::SetVideoPause(s32 anIndex, bool aPauseFlag)
{
	if (anIndex >= 0 && size_t(anIndex) < myVideos.size())
		myVideos[size_t(anIndex)].myMedia->Pause(aPauseFlag);
}

void QG_GuiDrawer::SetVideoVolume(s32 anIndex, f32 aVolume)
{
	// Lasts only until the movie's next draw command, which sets its own volume.
	if (anIndex >= 0 && size_t(anIndex) < myVideos.size())
		myVideos[size_t(anIndex)].myMedia->SetVolume(aVolume);
}

void QG_GuiDrawer::SetVideoFrame(s32 anIndex, s32 aFrame)
{
	if (anIndex >= 0 && size_t(anIndex) < myVideos.size())
		myVideos[size_t(anIndex)].myMedia->SetFrame(aFrame);
}

void QG_GuiDrawer::DrawVideo(const f32 aRect[4], s32 aVideo, f32 aVolume, bool aPauseFlag, bool aKeepAspectFlag)
{
	QG_DrawCommand command;
	command.myKind = QG_DrawCommand::KIND_VIDEO;
	std::memcpy(command.myRect, aRect, sizeof(command.myRect));
	command.myVideo = aVideo;
	command.myVolume = aVolume;
	command.myKeepAspectFlag = aKeepAspectFlag;
	command.myPauseFlag = aPauseFlag;
	myCommands.push_back(command);
	// The subtitle follows the movie's command, so it draws over the frame.
	if (aVideo >= 0 && size_t(aVideo) < myVideos.size() && aRect[2] > aRect[0] && aRect[3] > aRect[1])
		myVideos[size_t(aVideo)].myMedia->QueueTexts(*this, aRect, aKeepAspectFlag);
}

void QG_GuiDrawer::DrawModel(const f32 aRect[4], const f32 aPosition[3], s32 aModel, f32 aHeading, f32 aPitch,
	f32 aFieldOfView, u32 aColor, u32 anAmbientColor, const f32* aClipRect)
{
	// A model takes two records: an entry with its pose and a command that refers to it by index,
	// which still holds when the vector grows and moves its elements.
	QG_GuiModelEntry entry;
	std::memcpy(entry.myPosition, aPosition, sizeof(entry.myPosition));
	entry.myHeading = aHeading;
	entry.myPitch = aPitch;
	entry.myFieldOfView = aFieldOfView;
	entry.myModel = aModel;
	entry.myAmbientColor = anAmbientColor;
	myModelEntries.push_back(entry);
	QG_DrawCommand command;
	command.myKind = QG_DrawCommand::KIND_MODEL;
	command.myColor = aColor;
	std::memcpy(command.myRect, aRect, sizeof(command.myRect));
	if (aClipRect)
		std::memcpy(command.myClipRect, aClipRect, sizeof(command.myClipRect));
	command.myModelEntry = s32(myModelEntries.size()) - 1;
	myCommands.push_back(command);
}

void QG_GuiDrawer::DrawModelWithMatrix(const f32 aPosition[3], const f32 aRect[4], s32 aModel, const f32 aMatrix[9],
	f32 aPitch, f32 aFieldOfView, u32 aColor, u32 anAmbientColor)
{
	DrawModel(aRect, aPosition, aModel, 0.0f, aPitch, aFieldOfView, aColor, anAmbientColor, nullptr);
	// DrawModel has just appended this entry, so back() is the right one. The heading of 0 passed
	// above goes unused once myMatrixFlag is set.
	QG_GuiModelEntry& entry = myModelEntries.back();
	entry.myMatrixFlag = true;
	// The unit quaternion of the rotation: from the trace when it is
	// positive, else from the largest diagonal element.
	const auto m = [aMatrix](s32 aRow, s32 aColumn) { return f64(aMatrix[aRow * 3 + aColumn]); };
	f64* q = entry.myOrientation;
	const f64 trace = m(0, 0) + m(1, 1) + m(2, 2);
	if (trace > 0.0)
	{
		// The identity has trace 3, so s is 4 and q becomes 0, 0, 0, 1, with the scalar part last.
		const f64 s = std::sqrt(trace + 1.0) * 2.0;
		q[3] = 0.25 * s;
		q[0] = (m(1, 2) - m(2, 1)) / s;
		q[1] = (m(2, 0) - m(0, 2)) / s;
		q[2] = (m(0, 1) - m(1, 0)) / s;
	}
	else
	{
		// For a rotation, starting from the largest diagonal element keeps the value under the
		// root at 1 or more, so the divisor stays well away from zero. A half turn about the first
		// axis has the diagonal 1, -1, -1, giving i = 0, s = 4 and q = 1, 0, 0, 0.
		const s32 i = m(0, 0) >= m(1, 1) && m(0, 0) >= m(2, 2) ? 0 : (m(1, 1) >= m(2, 2) ? 1 : 2);
		const s32 j = (i + 1) % 3;
		const s32 k = (i + 2) % 3;
		const f64 s = std::sqrt(1.0 + m(i, i) - m(j, j) - m(k, k)) * 2.0;
		q[i] = 0.25 * s;
		q[j] = (m(i, j) + m(j, i)) / s;
		q[k] = (m(i, k) + m(k, i)) / s;
		q[3] = (m(j, k) - m(k, j)) / s;
	}
	// Removes the scale left by rounding in the matrix, since the formula in PrivDrawModel assumes
	// unit length.
	const f64 length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
	for (s32 c = 0; c < 4; ++c)
		q[c] /= length;
}

void QG_GuiDrawer::PrivBeginView()
{
	if (!myModelView)
		return;
	myModelView->BeginFrame(false, 0);
	myModelView->Activate();
}

void QG_GuiDrawer::PrivEndView()
{
	if (myModelView)
		myModelView->EndFrame(true);
}

void QG_GuiDrawer::PrivDrawVideo(const QG_DrawCommand& aCommand)
{
	if (aCommand.myVideo < 0 || size_t(aCommand.myVideo) >= myVideos.size())
		return;
	QG_DrawerVideo* video = myVideos[size_t(aCommand.myVideo)].myMedia;
	video->Place(aCommand.myRect, aCommand.myKeepAspectFlag);
	// The global pause wins over the command's flag, and Pause is called only on a change.
	const bool pauseFlag = aCommand.myPauseFlag || QG_DrawerVideo::ourGlobalPauseFlag;
	if (pauseFlag != video->IsPaused())
		video->Pause(pauseFlag);
	video->SetVolume(std::clamp(aCommand.myVolume, 0.0f, 1.0f));
	video->Render();
}

void QG_GuiDrawer::PrivDrawModel(const QG_DrawCommand& aCommand)
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!myModelView || aCommand.myModelEntry < 0 || size_t(aCommand.myModelEntry) >= myModelEntries.size())
		return;
	const QG_GuiModelEntry& entry = myModelEntries[size_t(aCommand.myModelEntry)];
	QR_MainObject* object = GetModelObject(entry.myModel);
	if (!object)
		return;
	// Screen fractions become whole pixels by truncation: 0.25 of a width of 1024 is 256.
	const s32 x = s32(aCommand.myRect[0] * myWidth);
	const s32 y = s32(aCommand.myRect[1] * myHeight);
	const s32 w = s32((aCommand.myRect[2] - aCommand.myRect[0]) * myWidth);
	const s32 h = s32((aCommand.myRect[3] - aCommand.myRect[1]) * myHeight);
	QR_Camera& camera = myModelView->myCamera;
	myModelView->myAmbientColor = entry.myAmbientColor;
	// At the origin, turned by the pitch about its horizontal axis.
	camera.myWorldMatrix.SetIdentity();
	const f32 c = std::cos(entry.myPitch);
	const f32 s = std::sin(entry.myPitch);
	camera.myWorldMatrix.m[1][1] = c;
	camera.myWorldMatrix.m[1][2] = s;
	camera.myWorldMatrix.m[2][1] = -s;
	camera.myWorldMatrix.m[2][2] = c;
	camera.SetFieldOfView(entry.myFieldOfView);
	camera.SetViewport(x, y, w, h, 0.0f);
	// Comes after the camera setup because the model commands share this one view, and each brings
	// its own pitch, field of view and viewport.
	myModelView->Activate();
	const s32 clear[4] = {x, y, x + w, y + h};
	// Clears depth and stencil in this rectangle only, so an earlier model cannot hide this one,
	// while the colours already drawn stay.
	render->Clear(clear, QR_CLEAR_DEPTH | QR_CLEAR_STENCIL, 0, 1.0f, 127);
	// The instance: at the position, turned by the heading about the
	// vertical axis or oriented by the quaternion.
	QC_Matrix44& matrix = object->myMatrix;
	// Commands for the same model share one object, so its matrix is rebuilt from the identity at
	// each draw.
	matrix.SetIdentity();
	if (entry.myMatrixFlag)
	{
		const f64* q = entry.myOrientation;
		const f64 xx = q[0] * q[0], yy = q[1] * q[1], zz = q[2] * q[2];
		const f64 xy = q[0] * q[1], xz = q[0] * q[2], yz = q[1] * q[2];
		const f64 wx = q[3] * q[0], wy = q[3] * q[1], wz = q[3] * q[2];
		// Reverses the conversion in DrawModelWithMatrix, so the signs must match those there. A
		// quarter turn about the third axis has zz and wz of 0.5, making the first row 0, 1, 0.
		const f64 rows[3][3] = {{1.0 - 2.0 * (yy + zz), 2.0 * (xy + wz), 2.0 * (xz - wy)},
			{2.0 * (xy - wz), 1.0 - 2.0 * (xx + zz), 2.0 * (yz + wx)},
			{2.0 * (xz + wy), 2.0 * (yz - wx), 1.0 - 2.0 * (xx + yy)}};
		for (s32 r = 0; r < 3; ++r)
			for (s32 k = 0; k < 3; ++k)
				matrix.m[r][k] = f32(rows[r][k]);
	}
	else
	{
		const f32 hc = std::cos(entry.myHeading);
		const f32 hs = std::sin(entry.myHeading);
		matrix.m[0][0] = hc;
		matrix.m[0][2] = -hs;
		matrix.m[2][0] = hs;
		matrix.m[2][2] = hc;
	}
	// Writes the first three values of the last row and leaves the identity's 1 in the fourth.
	std::memcpy(matrix.m[3], entry.myPosition, sizeof(entry.myPosition));
	object->myColor = aCommand.myColor;
	// Set back before each Update, because the same object can come up several times in one render
	// frame.
	object->myLastUpdateFrame = s32(QR_MainObject::ourRenderFrame) - 1;
	if ((aCommand.myColor >> 24) != 0)
		object->Update(matrix, true);
	const f32* clip = aCommand.myClipRect;
	const bool clipFlag = clip[2] > clip[0];
	if (clipFlag)
		render->SetScissorRect(true, s32(clip[0] * myWidth), s32(clip[1] * myHeight),
			s32((clip[2] - clip[0]) * myWidth), s32((clip[3] - clip[1]) * myHeight));
	// Four zeros mean no clip and draw in full; a rectangle with area draws inside the scissor;
	// one without, such as 0.5, 0.2, 0.5, 0.8, draws nothing.
	const bool noClipFlag = clip[0] == 0.0f && clip[1] == 0.0f && clip[2] == 0.0f && clip[3] == 0.0f;
	if (noClipFlag || (clip[0] < clip[2] && clip[1] < clip[3]))
	{
		object->Render(~0u);
		myModelView->RenderDepthSorted();
		myModelView->RenderObjects();
	}
	// Without this the scissor would go on cutting later commands.
	if (clipFlag)
		render->SetScissorRect(false, 0, 0, 0, 0);
}
