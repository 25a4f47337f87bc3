// QC_Image: the engine's in-memory raster image, one block of pixels of 8, 16,
// 24 or 32 bits each.
//
// Rows run top to bottom with no padding; pixel (x, y) starts at byte
// (x + y * width) * bytes per pixel. Every loader delivers, and every saver
// expects, this byte order of one pixel:
//
//   bits | bytes in memory
//   -----+---------------------------------------------------------------
//     8  | grey value (the index of a colour-mapped file; no palette kept)
//    16  | 1-5-5-5 word high byte first: byte 0 = alpha bit 7, red5 bits
//        | 2-6, green5's top two bits in bits 0-1; byte 1 = green5's low
//        | three bits in bits 5-7, blue5 in bits 0-4
//    24  | R, G, B
//    32  | A, R, G, B
//
// Ownership: the image owns its pixel buffer (engine allocator); images made
// by Create, Clone, Crop, ScaledCopy or a loader belong to the caller, who
// releases them with Delete. Sizes are checked before a buffer is sized: each
// side at most MAX_SIDE pixels and the buffer at most MAX_BYTES.
//
// Threads: an image is used by one thread at a time while it changes.
// Failure: false or null, with the image left as it was (conversion and
// scaling replace the buffer only once the new one is complete). Drawing and
// reading outside the image are ignored; sampling clamps its coordinates.
#pragma once

#include "QC_Types.h"

// A caller's bitmap that CopyToBitmap fills: its description and its bits
// (rows top to bottom, bits per pixel / 8 bytes per pixel, no padding).
struct QC_ImageBitmap
{
	s32 myWidth;
	s32 myHeight;
	s32 myBitsPerPixel;
	void* myBits;
	u32 myByteCount;
};

class QC_Image
{
public:
	static constexpr s32 MAX_SIDE = 65536;
	static constexpr s64 MAX_BYTES = s64(1) << 30;

	QC_Image();
	~QC_Image();
	QC_Image(const QC_Image&) = delete;
	QC_Image& operator=(const QC_Image&) = delete;

	// A new image whose pixels are not cleared; null for a depth other than 8,
	// 16, 24 or 32, a negative or too large size.
	[[nodiscard]] static QC_Image* Create(u32 aBitsPerPixel, s32 aWidth, s32 aHeight);
	// Sizes the buffer (any previous one is freed) and fills every field.
	[[nodiscard]] bool Init(u32 aBitsPerPixel, s32 aWidth, s32 aHeight);
	// Frees the pixels, then the object; null is accepted.
	static void Delete(QC_Image* anImage);
	// Copies size bytes from aPixels; null only logs a warning.
	void SetData(const void* aPixels);
	[[nodiscard]] static QC_Image* Clone(const QC_Image* anImage);
	[[nodiscard]] static QC_Image* CreateFromData(s32 aWidth, s32 aHeight, u32 aBitsPerPixel, const void* aPixels);

	// Depth conversion in place; false (image unchanged) for a depth other
	// than 8, 16, 24, 32.
	[[nodiscard]] bool ConvertTo(u32 aBitsPerPixel);
	// Resize in place: nearest pixel, bilinear, or bilinear box averages.
	[[nodiscard]] bool Scale(s32 aWidth, s32 aHeight, bool aFilteredFlag, bool aBoxFlag);
	// A filtered (not box) scaled clone; null when anything fails.
	[[nodiscard]] static QC_Image* ScaledCopy(const QC_Image* anImage, s32 aWidth, s32 aHeight);
	// The part of the rectangle that lies inside the source; a start outside
	// gives a 0 x 0 image.
	[[nodiscard]] static QC_Image* Crop(const QC_Image* anImage, s32 aX, s32 aY, s32 aWidth, s32 aHeight);

	// Reverses the bytes of every pixel (8 bits: nothing); returns this.
	QC_Image* SwapRedBlue();
	// 32 bits: R, G, B, A pixels become A, R, G, B.
	void MoveAlphaFirst();
	bool FlipVertical();
	bool MirrorHorizontal();

	// R, G, B, A of a pixel (grey g as g, g, g, 255; 24 bits with alpha 255).
	// False, with zeros written, for 16 bits and outside the image.
	bool GetPixelRGBA(s32 aX, s32 aY, u8* aRgbaOut) const;
	// The same as floats in 0..1.
	bool GetPixelFloat(s32 aX, s32 aY, f32* aRgbaOut) const;
	// Copies bytes-per-pixel bytes of aColour (image order); at 32 bits the
	// alpha byte becomes 255.
	void PutPixel(s32 aX, s32 aY, const u8* aColour);
	// Every byte becomes old * (1 - weight) + colour * weight, truncated.
	void BlendPixel(s32 aX, s32 aY, const u8* aColour, f32 aWeight);
	// R, G, B, A floats in 0..1 (out of range values are clamped): grey from
	// R at 8 bits, R, G, B at 24, A, R, G, B at 32; nothing at 16 bits.
	void PutPixelFloat(s32 aX, s32 aY, const f32* aRgba);
	// Both ends included; opacity 1 or more writes, less blends.
	void DrawLine(s32 aX0, s32 aY0, s32 aX1, s32 aY1, const u8* aColour, f32 anOpacity);
	// aCount copies of one pixel from (aX, aY) to the right, cut to the row.
	void FillSpan(s32 aX, s32 aY, s32 aCount, const u8* aPixel);
	// A 3 x 3 block with its top-left corner at (aX, aY), cut to the image.
	void FillDot(s32 aX, s32 aY, const u8* aPixel);

	// Bilinear sample at pixel coordinates; writes bytes-per-pixel bytes.
	void SampleBilinear(f32 aX, f32 aY, u8* aOut) const;
	// Mean of aCountX x aCountY bilinear samples spaced aSubX, aSubY.
	void SampleBox(f32 aX, f32 aY, f32 aSubX, f32 aSubY, s32 aCountX, s32 aCountY, u8* aOut) const;
	// Sample at wrapped texture coordinates (u, v in 0..1 repeating) as
	// R, G, B, A floats; smooth blends the 2 x 2 quadrant means around it.
	void SampleWrapped(f32 aU, f32 aV, bool aSmoothFlag, f32* aRgbaOut) const;

	// 3 x 3 box blur of the top-left region, aPasses times.
	[[nodiscard]] bool Blur(s32 aRegionWidth, s32 aRegionHeight, s32 aPasses);
	// Grows the colours around pixels equal to aKeyColour (its bytes in
	// memory order) into them, aPasses times.
	[[nodiscard]] bool FillKeyedPixels(u32 aKeyColour, s32 aPasses);

	// Draws anIcon (the radar icon) with its top-left corner at (aX, aY),
	// clipped to aTarget, tinted by aColour (0xWWRRGGBB: each channel ANDed
	// with the icon's, WW the blend weight, further limited by a 32-bit
	// icon's alpha). False without an icon or target, or when the depths
	// differ; true (nothing drawn) when the icon lies wholly outside.
	static bool Stamp(QC_Image* aTarget, const QC_Image* anIcon, s32 aX, s32 aY, u32 aColour);
	// Converts and scales a copy to the bitmap's description and copies its
	// bytes in B, G, R order into the bitmap's bits. False when the
	// description is unusable or the bits hold another byte count.
	static bool CopyToBitmap(const QC_Image* anImage, QC_ImageBitmap& aBitmap);

	s32 myWidth;
	s32 myHeight;
	u32 myBitsPerPixel;
	s32 myBytesPerPixel;
	u8* myData;
	s32 mySize;

private:
	static bool PrivValidDepth(u32 aBitsPerPixel);
	// Byte size for a depth and size, or -1 when it passes the limits.
	static s64 PrivByteSize(u32 aBitsPerPixel, s32 aWidth, s32 aHeight);
	void PrivFree();
	void PrivSampleBilinearFloat(f32 aX, f32 aY, f32* aOut) const;
	u8* PrivPixel(s32 aX, s32 aY) const { return myData + (s64(aX) + s64(aY) * myWidth) * myBytesPerPixel; }
	bool PrivInside(s32 aX, s32 aY) const { return aX >= 0 && aY >= 0 && aX < myWidth && aY < myHeight; }
};
