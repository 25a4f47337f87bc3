// TVNP_ProducerCanvas: the producer's drawing surface, strokes and arrows
// drawn with the mouse over the picture. Finished segments are rendered
// once into a texture of the screen's size (RenderToTexture), so that any
// number of them costs one textured quad a frame (Draw); the arrow being
// dragged is drawn over the texture until it is committed. There is no
// undo: strokes leave the texture only by Clear (or Resize).
//
// A stroke segment is a capsule of the pencil's width (a click without
// movement is a round dot); an arrow is a shaft with a head three times its
// width, not drawn at all when it is shorter than its width. Positions are
// screen fractions, widths pixels, colours ARGB.
//
// While the texture cannot be made, RenderToTexture keeps the segments and
// tries again the next frame (Draw shows only the pending arrow); segments
// that have piled up are drawn in batches that the renderer's dynamic
// buffers hold (MAX_BATCH_SEGMENTS).
//
// The producer screen owns one. Main thread, inside the renderer's device
// lock for RenderToTexture and Draw.
#pragma once

#include "QC_HybridArray.h"
#include "QC_Types.h"

class QR_SurfaceInstance;
class QR_Texture;
class QR_View;

class TVNP_ProducerCanvas
{
public:
	struct Segment
	{
		f32 myStartX = 0.0f, myStartY = 0.0f, myEndX = 0.0f, myEndY = 0.0f;
		u32 myColor = 0;
		f32 myWidth = 0.0f;
		u8 myArrowFlag = 0;
	};
	// A drawn vertex: position in pixels, depth 0, w 1, colour.
	struct Vertex
	{
		f32 myX, myY, myZ, myW;
		u32 myColor;
	};
	// Vertices and indices reserved for every segment.
	static constexpr s32 VERTICES_PER_SEGMENT = 18;
	static constexpr s32 INDICES_PER_SEGMENT = 48;
	// Segments of one draw call: what 16-bit indices address and the
	// dynamic buffers (512 KB of vertices, 64 K indices) hold.
	static constexpr s32 MAX_BATCH_SEGMENTS = 1024;
	static constexpr const char* TEXTURE_NAME = "TVNP_ProducerCanvas::myTexture";

	// Sized to the GUI drawer's screen (the renderer's without a drawer).
	TVNP_ProducerCanvas();
	~TVNP_ProducerCanvas();
	TVNP_ProducerCanvas(const TVNP_ProducerCanvas&) = delete;
	TVNP_ProducerCanvas& operator=(const TVNP_ProducerCanvas&) = delete;

	// Clears and takes the new size in pixels.
	void Resize(s32 aWidth, s32 aHeight);
	// Drops the texture (the next render makes a fresh one) and the finished
	// segments; the pending arrow stays.
	void Clear();
	void AddSegment(f32 aStartX, f32 aStartY, f32 anEndX, f32 anEndY, u32 aColor, f32 aWidth);
	void BeginArrow(f32 anX, f32 aY, u32 aColor, f32 aWidth);
	void UpdateArrow(f32 anX, f32 aY, u32 aColor, f32 aWidth);
	void CommitArrow();
	// Renders the finished segments into the texture, making it first when
	// missing; false when the texture cannot be made (the segments stay).
	bool RenderToTexture();
	// The texture over {left, top, right, bottom} and the pending arrow.
	void Draw(const f32 aRect[4]);

	// The geometry of one segment for a screen of aWidth x aHeight pixels:
	// VERTICES_PER_SEGMENT vertices and INDICES_PER_SEGMENT indices from
	// aBase (an arrow too short to draw has all its indices equal).
	static void BuildSegment(const Segment& aSegment, f32 aWidth, f32 aHeight, Vertex* someVertices, u16* someIndices,
		u16 aBase);

	s32 GetWidth() const { return myWidth; }
	s32 GetHeight() const { return myHeight; }
	s32 GetSegmentCount() const { return mySegments.Count(); }
	const Segment& GetSegment(s32 anIndex) const { return mySegments[anIndex]; }
	bool HasPendingArrow() const { return myPendingArrow.Count() > 0; }
	const Segment* GetPendingArrow() const { return myPendingArrow.Count() > 0 ? &myPendingArrow[0] : nullptr; }
	QR_Texture* GetTexture() const { return myTexture; }

private:
	// Draws aCount segments from aSegments in batches through the dynamic
	// buffers (untextured 2D); false when a lock fails (the rest undrawn).
	bool PrivDrawSegments(const Segment* aSegments, s32 aCount) const;

	QC_HybridArray<Segment, 4> mySegments;
	QC_HybridArray<Segment, 1> myPendingArrow;
	s32 myWidth = 0;
	s32 myHeight = 0;
	QR_Texture* myTexture = nullptr; // one reference
	QR_SurfaceInstance* mySurface = nullptr; // owned
	QR_View* myView = nullptr; // owned
};
