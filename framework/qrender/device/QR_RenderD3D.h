// QR_RenderD3D: the layer the device back ends share above QR_Render. This
// file holds its surface operations: LoadSurface reads a ".sur" file (the
// names "INTERNAL_SOLID" and "INTERNAL_ALPHA" stand for the two system
// surfaces), ReleaseSurface drops the device data of a surface's pass sets,
// and SetObjectConstants (the surface selection of a draw) picks the pass,
// computes its pixel-shader constants from named scene values, uploads
// c0 up to the highest register written in one SetVertexShaderConstants call
// (the constant registers c0 to c15 of the surface passes) and lets the back
// end apply the pass (ApplySurfacePass).
//
// The bodies are static operations on any renderer, so that the layer's
// behaviour is the same on every back end and checkable on a recording
// renderer; the overrides below call them.
//
// Threads: LoadSurface and ReleaseSurface take the device lock; the
// selection runs in drawing code that holds it. The selection state and the
// staging registers are process-wide and used by one drawing thread at a
// time.
#pragma once

#include "QR_Render.h"

class QR_Surface;
class QR_SurfaceInstance;
class QR_SurfacePass;

// The values of the current view that pass constants read. Stand-in until
// the scene folder's view carries them: whoever draws a view points
// QR_RenderD3D::ourCurrentView at its values.
struct QR_SurfaceConstantView
{
	u8 myAmbientColor[3] = {0, 0, 0}; // red, green, blue
	f32 mySunDirection[3] = {0.0f, 0.0f, 0.0f};
	f32 mySunColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
	f32 myWorldToCamera[4][4] = {}; // rows; the 3 x 3 rotation is read
	// Rim light: two directions (x, y, z), then the colour row (four floats).
	f32 myRimLightData[3][4] = {};
	s32 myViewport[4] = {0, 0, 0, 0}; // left, top, width, height in pixels
};

class QR_RenderD3D : public QR_Render
{
public:
	enum : s32
	{
		STAGING_REGISTERS = 16, // c0 to c15
	};

	bool LoadSurface(QR_Surface* aSurface) override { return LoadSurfaceFile(aSurface); }
	void ReleaseSurface(QR_Surface* aSurface) override { ReleaseSurfacePasses(*this, aSurface); }
	// aStage: -1 chooses the pass set of the instance; otherwise the index of
	// a sub-pass of the current pass set. aTime in seconds; negative: the
	// renderer's time.
	void SetObjectConstants(QR_SurfaceInstance* anInstance, u32 aColor, f32 aTime, s32 aStage) override;

	// Binds the pass's shader, states and textures.
	virtual void ApplySurfacePass(QR_SurfaceInstance* anInstance, QR_SurfacePass* aPass, u32 aColor) = 0;

	// Empties the surface and reads its file (device lock). False with the
	// renderer error: 1 the file does not open (detail: the name), 5 the first
	// line does not start with "VERSION", or the reader's; a version other
	// than 2 fails without an error.
	[[nodiscard]] static bool LoadSurfaceFile(QR_Surface* aSurface);
	// ReleaseSurfacePass on the normal pass set, the fade pass set (unless
	// absent or the normal one) and every extra pass set (device lock).
	static void ReleaseSurfacePasses(QR_Render& aRender, QR_Surface* aSurface);
	// Steps 1 to 6 of the surface selection on aRender: chooses the pass,
	// uploads the constants and answers the pass (null when there is none);
	// anInstance becomes the instance the pass is applied with.
	static QR_SurfacePass* SelectSurfacePass(QR_Render& aRender, QR_SurfaceInstance* aNullInstance,
		QR_SurfaceInstance*& anInstance, u32 aColor, f32 aTime, s32 aStage);

	// The instance of "surfaces/system/systemnullsurface.sur", used where a
	// surface of nothing is bound (made by the device set-up).
	QR_SurfaceInstance* myNullSurfaceInstance = nullptr;

	// Selection state (the current instance is QR_SurfaceInstance's).
	static inline s32 ourCurrentAlpha = 255;
	static inline f32 ourCurrentTime = 0.0f;
	static inline QR_SurfacePass* ourCurrentPassSet = nullptr;
	static inline QR_SurfacePass* ourCurrentPass = nullptr;
	// The light type whose variant a pass set draws (QR_SurfaceLightType); -1
	// none. The views set it while they draw the passes of one light.
	static inline s32 ourNamedPassSelector = -1;
	// The renderer's clock in seconds, used for a negative time.
	static inline f32 ourRendererTime = 0.0f;
	// Null: no view (the constants of the view read their defaults).
	static inline const QR_SurfaceConstantView* ourCurrentView = nullptr;
	static inline f32 ourStagingRegisters[STAGING_REGISTERS][4] = {};
};
