/*
 * Holds one pixel block of 8, 16, 24 or 32 bits in tight rows, with methods that copy, convert,
 * sample and draw on it. Creation goes through PrivByteSize and Init, which decide the sizes that
 * may exist. ConvertTo and Scale build a second block and swap it in only when it is complete, so
 * a refused call leaves the image as it was. The channel-aware methods expect R, G, B at 24 bits
 * and A, R, G, B at 32; MoveAlphaFirst brings alpha-last data into that order, and after
 * SwapRedBlue they would read the wrong channels.
 */
#include "QC_Image.h"

#include "QC_Debug.h"
#include "QC_Memory.h"

#include <cmath>
#include <cstring>

namespace
{
	// Runs aPasses passes of aPass(from, to) that each read one buffer of
	// aSize bytes and write the other, starting from aData; the last pass's
	// output ends in aData. With aSeedFlag the second buffer starts as a copy
	// of aData, for passes that write only part of it.
	template <typename Pass>
	void PrivRunPasses(u8* aData, std::size_t aSize, s32 aPasses, bool aSeedFlag, Pass aPass)
	{
		u8* other = static_cast<u8*>(QC_Malloc(aSize));
		if (aSeedFlag)
			std::memcpy(other, aData, aSize);
		u8* from = aData;
		u8* to = other;
		for (s32 pass = 0; pass < aPasses; ++pass)
		{
			aPass(from, to);
			u8* keep = from;
			from = to;
			to = keep;
		}
		// After an odd number of passes the last output lies in the second buffer: with 3 passes
		// the data goes there, back, and there again.
		if (aPasses % 2)
			std::memcpy(aData, other, aSize);
		QC_Free(other);
	}

	// A float colour value to a byte: truncated, clamped to 0..255 (NaN is 0).
	u8 PrivToByte(f32 aValue)
	{
		// The test is negated so that NaN, which fails the comparison, lands here. Both ends are
		// caught before the cast because converting an out-of-range float to u8 is undefined.
		if (!(aValue > 0.0f))
			return 0;
		if (aValue >= 255.0f)
			return 255;
		return u8(aValue);
	}

	// The 5-bit fields of a 16-bit pixel (alpha bit ignored).
	void PrivRead16(const u8* aPixel, u32& aRed5, u32& aGreen5, u32& aBlue5)
	{
		// The first byte holds alpha, five red bits and the top two of green: 0x83 0xE0 gives
		// green (3 << 3) | 7 = 31, with red and blue 0.
		aRed5 = (aPixel[0] >> 2) & 31;
		aGreen5 = ((aPixel[0] & 3u) << 3) | (aPixel[1] >> 5);
		aBlue5 = aPixel[1] & 31;
	}

	// A 16-bit pixel with the alpha bit set.
	void PrivWrite16(u8* aPixel, u32 aRed5, u32 aGreen5, u32 aBlue5)
	{
		aPixel[0] = u8(0x80 | (aRed5 << 2) | (aGreen5 >> 3));
		aPixel[1] = u8(((aGreen5 & 7) << 5) | aBlue5);
	}

	// The red, green and blue bytes a pixel converts from.
	void PrivReadRGB(const u8* aPixel, u32 aBitsPerPixel, u32* aRgb)
	{
		switch (aBitsPerPixel)
		{
		case 8:
			aRgb[0] = aRgb[1] = aRgb[2] = aPixel[0];
			break;
		case 16:
			PrivRead16(aPixel, aRgb[0], aRgb[1], aRgb[2]);
			// Widening is a plain factor of 8, so 31 becomes 248, not 255; the >> 3 in
			// PrivWriteRGB gets the same 5 bits back.
			aRgb[0] *= 8;
			aRgb[1] *= 8;
			aRgb[2] *= 8;
			break;
		case 24:
			aRgb[0] = aPixel[0];
			aRgb[1] = aPixel[1];
			aRgb[2] = aPixel[2];
			break;
		default:
			// Alpha in byte 0 is dropped, so an image converted from 32 bits and back comes out
			// opaque.
			aRgb[0] = aPixel[1];
			aRgb[1] = aPixel[2];
			aRgb[2] = aPixel[3];
			break;
		}
	}

	void PrivWriteRGB(u8* aPixel, u32 aBitsPerPixel, const u32* aRgb)
	{
		switch (aBitsPerPixel)
		{
		case 8:
			// A plain mean, not a luminance weighting: pure red (255, 0, 0) becomes 85.
			aPixel[0] = u8((aRgb[0] + aRgb[1] + aRgb[2]) / 3);
			break;
		case 16:
			PrivWrite16(aPixel, aRgb[0] >> 3, aRgb[1] >> 3, aRgb[2] >> 3);
			break;
		case 24:
			aPixel[0] = u8(aRgb[0]);
			aPixel[1] = u8(aRgb[1]);
			aPixel[2] = u8(aRgb[2]);
			break;
		default:
			aPixel[0] = 255;
			aPixel[1] = u8(aRgb[0]);
			aPixel[2] = u8(aRgb[1]);
			aPixel[3] = u8(aRgb[2]);
			break;
		}
	}

	// aPixels pixels of FROM bits converted to TO bits: the depths fixed, so
	// that the per-pixel work is the conversion alone.
	template <u32 FROM, u32 TO>
	void PrivConvertPixels(const u8* aFrom, u8* aTo, s64 aPixels)
	{
		for (s64 i = 0; i < aPixels; ++i)
		{
			u32 rgb[3];
			PrivReadRGB(aFrom + i * (FROM / 8), FROM, rgb);
			PrivWriteRGB(aTo + i * (TO / 8), TO, rgb);
		}
	}

	template <u32 FROM>
	void PrivConvertPixelsFrom(const u8* aFrom, u8* aTo, s64 aPixels, u32 aToBitsPerPixel)
	{
		switch (aToBitsPerPixel)
		{
		case 8: PrivConvertPixels<FROM, 8>(aFrom, aTo, aPixels); break;
		case 16: PrivConvertPixels<FROM, 16>(aFrom, aTo, aPixels); break;
		case 24: PrivConvertPixels<FROM, 24>(aFrom, aTo, aPixels); break;
		default: PrivConvertPixels<FROM, 32>(aFrom, aTo, aPixels); break;
		}
	}

	// Reverses the order of the N-byte pixels of aLine, a copy of which is
	// aCopy.
	template <std::size_t N>
	void PrivMirrorRow(u8* aLine, const u8* aCopy, s32 aWidth)
	{
		for (s32 x = 0; x < aWidth; ++x)
			std::memcpy(aLine + std::size_t(x) * N, aCopy + std::size_t(aWidth - 1 - x) * N, N);
	}

	// A sampling coordinate brought into [0, aLimit]: NaN and negatives are 0.
	f32 PrivClampCoordinate(f32 aValue, s32 aLimit)
	{
		if (!(aValue > 0.0f))
			return 0.0f;
		// The limit itself is let through although it lies one past the last pixel;
		// PrivSampleBilinearFloat brings the index back.
		if (aValue > f32(aLimit))
			return f32(aLimit);
		return aValue;
	}

	// Wraps a texture coordinate into [0, 1]; non-finite values become 0.
	f32 PrivWrap(f32 aValue)
	{
		if (!std::isfinite(aValue))
			return 0.0f;
		// 1 is kept rather than wrapped to 0, and SampleWrapped folds the resulting edge index
		// back. Outside the range, -0.25 becomes 0.75.
		if (aValue >= 0.0f && aValue <= 1.0f)
			return aValue;
		return aValue - std::floor(aValue);
	}
}

QC_Image::QC_Image()
	: myWidth(0)
	, myHeight(0)
	, myBitsPerPixel(0)
	, myBytesPerPixel(0)
	, myData(nullptr)
	, mySize(0)
{
}

QC_Image::~QC_Image()
{
	PrivFree();
}

void QC_Image::PrivFree()
{
	QC_Free(myData);
	myData = nullptr;
}

bool QC_Image::PrivValidDepth(u32 aBitsPerPixel)
{
	return aBitsPerPixel == 8 || aBitsPerPixel == 16 || aBitsPerPixel == 24 || aBitsPerPixel == 32;
}

// Returns the size in bytes, 0 for an empty image and -1 for a refused one. The product is formed
// in 64 bits before it is compared. Callers store it in the s32 mySize, so MAX_BYTES must stay
// within that range.
s64 QC_Image::PrivByteSize(u32 aBitsPerPixel, s32 aWidth, s32 aHeight)
{
	if (!PrivValidDepth(aBitsPerPixel) || aWidth < 0 || aHeight < 0 || aWidth > MAX_SIDE || aHeight > MAX_SIDE)
		return -1;
	s64 bytes = s64(aWidth) * aHeight * (aBitsPerPixel / 8);
	return bytes > MAX_BYTES ? -1 : bytes;
}

QC_Image* QC_Image::Create(u32 aBitsPerPixel, s32 aWidth, s32 aHeight)
{
	if (PrivByteSize(aBitsPerPixel, aWidth, aHeight) < 0)
		return nullptr;
	QC_Image* image = new QC_Image;
	if (!image->Init(aBitsPerPixel, aWidth, aHeight))
	{
		delete image;
		return nullptr;
	}
	return image;
}

// May be called again on a used image: the old block is freed only after the new size is accepted.
// A size of 0 succeeds without a block, so myData may be null in a valid image.
bool QC_Image::Init(u32 aBitsPerPixel, s32 aWidth, s32 aHeight)
{
	s64 bytes = PrivByteSize(aBitsPerPixel, aWidth, aHeight);
	if (bytes < 0)
		return false;
	PrivFree();
	myData = bytes ? static_cast<u8*>(QC_Malloc(std::size_t(bytes))) : nullptr;
	myWidth = aWidth;
	myHeight = aHeight;
	myBitsPerPixel = aBitsPerPixel;
	myBytesPerPixel = s32(aBitsPerPixel / 8);
	mySize = s32(bytes);
	return true;
}

void QC_Image::Delete(QC_Image* anImage)
{
	delete anImage;
}

// Reads mySize bytes from aPixels, which must hold tight rows in the image's own depth and byte
// order. Null leaves the pixels as they are.
void QC_Image::SetData(const void* aPixels)
{
	if (!aPixels)
	{
		QC_LOG("Warning: QC_Image::SetData() called with NULL pointer");
		return;
	}
	if (mySize > 0)
		std::memcpy(myData, aPixels, std::size_t(mySize));
}

// Gives null for a null image and for one never given a depth, since Create refuses 0 bits. The
// caller owns the copy.
QC_Image* QC_Image::Clone(const QC_Image* anImage)
{
	if (!anImage)
		return nullptr;
	QC_Image* copy = Create(anImage->myBitsPerPixel, anImage->myWidth, anImage->myHeight);
	if (copy)
		copy->SetData(anImage->myData ? anImage->myData : copy->myData);
	return copy;
}

QC_Image* QC_Image::CreateFromData(s32 aWidth, s32 aHeight, u32 aBitsPerPixel, const void* aPixels)
{
	QC_Image* image = Create(aBitsPerPixel, aWidth, aHeight);
	if (image)
		image->SetData(aPixels);
	return image;
}

bool QC_Image::ConvertTo(u32 aBitsPerPixel)
{
	if (aBitsPerPixel == myBitsPerPixel)
		return true;
	if (!PrivValidDepth(aBitsPerPixel) || !PrivValidDepth(myBitsPerPixel))
		return false;
	// A deeper format needs more bytes, so an image that fits at 8 bits may be refused at 32.
	s64 bytes = PrivByteSize(aBitsPerPixel, myWidth, myHeight);
	if (bytes < 0)
		return false;
	// Every byte of every pixel is written.
	u8* converted = bytes ? static_cast<u8*>(QC_MallocForOverwrite(std::size_t(bytes))) : nullptr;
	s32 toBytes = s32(aBitsPerPixel / 8);
	s64 pixels = s64(myWidth) * myHeight;
	switch (myBitsPerPixel)
	{
	case 8: PrivConvertPixelsFrom<8>(myData, converted, pixels, aBitsPerPixel); break;
	case 16: PrivConvertPixelsFrom<16>(myData, converted, pixels, aBitsPerPixel); break;
	case 24: PrivConvertPixelsFrom<24>(myData, converted, pixels, aBitsPerPixel); break;
	default: PrivConvertPixelsFrom<32>(myData, converted, pixels, aBitsPerPixel); break;
	}
	PrivFree();
	myData = converted;
	myBitsPerPixel = aBitsPerPixel;
	myBytesPerPixel = toBytes;
	mySize = s32(bytes);
	return true;
}

// Picks the nearest pixel without aFilteredFlag; with it, takes one bilinear sample or, with
// aBoxFlag, the mean of a grid of them. An unchanged size succeeds even for an empty image;
// otherwise a side of 0 in source or result is refused.
bool QC_Image::Scale(s32 aWidth, s32 aHeight, bool aFilteredFlag, bool aBoxFlag)
{
	if (aWidth == myWidth && aHeight == myHeight)
		return true;
	if (aWidth <= 0 || aHeight <= 0 || myWidth <= 0 || myHeight <= 0)
		return false;
	s64 bytes = PrivByteSize(myBitsPerPixel, aWidth, aHeight);
	if (bytes < 0)
		return false;
	u8* scaled = static_cast<u8*>(QC_Malloc(std::size_t(bytes)));
	f32 stepX = f32(myWidth) / f32(aWidth);
	f32 stepY = f32(myHeight) / f32(aHeight);
	s32 pixelBytes = myBytesPerPixel;
	u8* out = scaled;
	if (!aFilteredFlag)
	{
		// Starts in the middle of a source step: 4 rows to 2 step by 2 and read rows 1 and 3; 2
		// rows to 4 step by 0.5 and read 0, 0, 1, 1.
		f32 sourceY = stepY / 2.0f;
		for (s32 j = 0; j < aHeight; ++j, sourceY += stepY)
		{
			s32 y = s32(sourceY);
			// The coordinate is summed up in floats, so rounding could carry it past the last row.
			if (y > myHeight - 1)
				y = myHeight - 1;
			f32 sourceX = stepX / 2.0f;
			for (s32 i = 0; i < aWidth; ++i, sourceX += stepX, out += pixelBytes)
			{
				s32 x = s32(sourceX);
				if (x > myWidth - 1)
					x = myWidth - 1;
				std::memcpy(out, PrivPixel(x, y), std::size_t(pixelBytes));
			}
		}
	}
	else
	{
		// When enlarging, the offset lines up pixel centres: 2 to 4 has a step of 0.5 and samples
		// at -0.25, 0.25, 0.75 and 1.25, the outer two settling on the edge pixels.
		f32 startX = aWidth > myWidth ? (stepX - 1.0f) / 2.0f : stepX / 2.0f;
		f32 startY = aHeight > myHeight ? (stepY - 1.0f) / 2.0f : stepY / 2.0f;
		// The ratio is rounded up so that sub-samples lie at most one source pixel apart: 5 to 2
		// gives 3 of them, spaced 2.5 / 3.
		s32 countX = (myWidth + aWidth - 1) / aWidth;
		s32 countY = (myHeight + aHeight - 1) / aHeight;
		if (countX < 1)
			countX = 1;
		if (countY < 1)
			countY = 1;
		f32 subX = stepX / f32(countX);
		f32 subY = stepY / f32(countY);
		for (s32 j = 0; j < aHeight; ++j)
		{
			for (s32 i = 0; i < aWidth; ++i, out += pixelBytes)
			{
				if (!aBoxFlag)
				{
					SampleBilinear(startX + f32(i) * stepX, startY + f32(j) * stepY, out);
				}
				else
				{
					// Moves back by half the grid to centre it on the bilinear point: 8 to 2 has
					// start 2 and 4 sub-samples 1 apart, so they run from 0.5 to 3.5.
					SampleBox(startX - f32(countX - 1) * subX / 2.0f + f32(i) * stepX,
						startY - f32(countY - 1) * subY / 2.0f + f32(j) * stepY, subX, subY, countX, countY, out);
				}
			}
		}
	}
	// PrivPixel and the samplers need the old block and size up to here, so these change together
	// after the last pixel.
	PrivFree();
	myData = scaled;
	myWidth = aWidth;
	myHeight = aHeight;
	mySize = s32(bytes);
	return true;
}

// Takes one bilinear sample per pixel. The copy is deleted when scaling fails, as it does for an
// empty source of another size.
QC_Image* QC_Image::ScaledCopy(const QC_Image* anImage, s32 aWidth, s32 aHeight)
{
	QC_Image* copy = Clone(anImage);
	if (copy && !copy->Scale(aWidth, aHeight, true, false))
	{
		Delete(copy);
		return nullptr;
	}
	return copy;
}

QC_Image* QC_Image::Crop(const QC_Image* anImage, s32 aX, s32 aY, s32 aWidth, s32 aHeight)
{
	if (!anImage)
		return nullptr;
	// A corner outside the image gives an empty 0 x 0 part, not null and not the overlapping rest;
	// only the right and bottom edges are clipped.
	bool insideFlag = aX >= 0 && aY >= 0 && aX < anImage->myWidth && aY < anImage->myHeight;
	s32 width = 0;
	s32 height = 0;
	if (insideFlag)
	{
		// Compares with the room left, since aX + aWidth could overflow: in a 100-wide image, aX
		// 90 with aWidth 20 gives 10.
		width = aWidth < 0 ? 0 : (aWidth > anImage->myWidth - aX ? anImage->myWidth - aX : aWidth);
		height = aHeight < 0 ? 0 : (aHeight > anImage->myHeight - aY ? anImage->myHeight - aY : aHeight);
	}
	QC_Image* part = Create(anImage->myBitsPerPixel, width, height);
	if (!part)
		return nullptr;
	// An empty part has no pixel block to copy into.
	std::size_t rowBytes = std::size_t(width) * std::size_t(anImage->myBytesPerPixel);
	for (s32 row = 0; rowBytes && row < height; ++row)
		std::memcpy(part->PrivPixel(0, row), anImage->PrivPixel(aX, aY + row), rowBytes);
	return part;
}

// Works in place and returns this, not a new image, so the result must not be deleted separately.
// At 32 bits A, R, G, B becomes B, G, R, A, so alpha moves too. A second call restores the data;
// 8-bit images stay unchanged.
QC_Image* QC_Image::SwapRedBlue()
{
	// The size and buffer are read once: a byte store could alias them, and
	// re-reading them each pixel keeps the loops from being widened.
	const s64 pixels = s64(myWidth) * myHeight;
	const s32 bytesPerPixel = myBytesPerPixel;
	u8* data = myData;
	if (bytesPerPixel == 4)
	{
		// The four bytes reversed.
		for (s64 i = 0; i < pixels; ++i)
		{
			u32 value;
			std::memcpy(&value, data + i * 4, 4);
			value = __builtin_bswap32(value);
			std::memcpy(data + i * 4, &value, 4);
		}
	}
	else if (bytesPerPixel == 2)
	{
		// At 16 bits the two bytes trade places, which turns high byte first into low byte first;
		// the red and blue fields are not exchanged.
		for (s64 i = 0; i < pixels; ++i)
		{
			u8 keep = data[i * 2];
			data[i * 2] = data[i * 2 + 1];
			data[i * 2 + 1] = keep;
		}
	}
	else if (bytesPerPixel > 1)
	{
		for (s64 i = 0; i < pixels; ++i)
		{
			u8* pixel = data + i * bytesPerPixel;
			u8 keep = pixel[0];
			pixel[0] = pixel[2];
			pixel[2] = keep;
		}
	}
	return this;
}

// Turns R, G, B, A into A, R, G, B. It must run once only per image, as a second call would rotate
// the bytes again.
void QC_Image::MoveAlphaFirst()
{
	if (myBitsPerPixel != 32 || !myData)
		return;
	s64 pixels = s64(myWidth) * myHeight;
	for (s64 i = 0; i < pixels; ++i)
	{
		u8* pixel = myData + i * 4;
		u8 alpha = pixel[3];
		pixel[3] = pixel[2];
		pixel[2] = pixel[1];
		pixel[1] = pixel[0];
		pixel[0] = alpha;
	}
}

bool QC_Image::FlipVertical()
{
	std::size_t rowBytes = std::size_t(myWidth) * std::size_t(myBytesPerPixel);
	// The indices meet in the middle, so the centre row of an odd height stays put and an empty
	// image takes no step.
	for (s32 top = 0, bottom = myHeight - 1; top < bottom; ++top, --bottom)
	{
		u8* a = PrivPixel(0, top);
		u8* b = PrivPixel(0, bottom);
		// The rows are swapped a chunk at a time through a stack buffer:
		// three block copies, where a byte loop over two rows that might
		// overlap for all the compiler knows stays a byte loop.
		u8 keep[1024];
		for (std::size_t done = 0; done < rowBytes; done += sizeof(keep))
		{
			const std::size_t count = rowBytes - done < sizeof(keep) ? rowBytes - done : sizeof(keep);
			std::memcpy(keep, a + done, count);
			std::memcpy(a + done, b + done, count);
			std::memcpy(b + done, keep, count);
		}
	}
	return true;
}

bool QC_Image::MirrorHorizontal()
{
	if (myWidth <= 0 || myHeight <= 0)
		return true;
	std::size_t rowBytes = std::size_t(myWidth) * std::size_t(myBytesPerPixel);
	u8* row = static_cast<u8*>(QC_MallocForOverwrite(rowBytes));
	for (s32 y = 0; y < myHeight; ++y)
	{
		u8* line = PrivPixel(0, y);
		std::memcpy(row, line, rowBytes);
		switch (myBytesPerPixel)
		{
		case 1: PrivMirrorRow<1>(line, row, myWidth); break;
		case 2: PrivMirrorRow<2>(line, row, myWidth); break;
		case 3: PrivMirrorRow<3>(line, row, myWidth); break;
		default: PrivMirrorRow<4>(line, row, myWidth); break;
		}
	}
	QC_Free(row);
	return true;
}

// Gives R, G, B, A whatever the storage order, with alpha 255 for 8 and 24 bits. A 16-bit image is
// refused like a point outside; zeros are written then, so the output is always set.
bool QC_Image::GetPixelRGBA(s32 aX, s32 aY, u8* aRgbaOut) const
{
	if (!PrivInside(aX, aY) || myBitsPerPixel == 16)
	{
		std::memset(aRgbaOut, 0, 4);
		return false;
	}
	const u8* pixel = PrivPixel(aX, aY);
	switch (myBitsPerPixel)
	{
	case 8:
		aRgbaOut[0] = aRgbaOut[1] = aRgbaOut[2] = pixel[0];
		aRgbaOut[3] = 255;
		break;
	case 24:
		aRgbaOut[0] = pixel[0];
		aRgbaOut[1] = pixel[1];
		aRgbaOut[2] = pixel[2];
		aRgbaOut[3] = 255;
		break;
	default:
		aRgbaOut[0] = pixel[1];
		aRgbaOut[1] = pixel[2];
		aRgbaOut[2] = pixel[3];
		aRgbaOut[3] = pixel[0];
		break;
	}
	return true;
}

bool QC_Image::GetPixelFloat(s32 aX, s32 aY, f32* aRgbaOut) const
{
	u8 rgba[4];
	bool readFlag = GetPixelRGBA(aX, aY, rgba);
	for (s32 i = 0; i < 4; ++i)
		aRgbaOut[i] = readFlag ? f32(rgba[i]) * (1.0f / 255.0f) : 0.0f;
	return readFlag;
}

// Takes aColour in the image's storage order, but at 32 bits the alpha in its first byte is
// replaced by 255. Points outside are ignored, which DrawLine relies on.
void QC_Image::PutPixel(s32 aX, s32 aY, const u8* aColour)
{
	if (!PrivInside(aX, aY))
		return;
	u8* pixel = PrivPixel(aX, aY);
	std::memcpy(pixel, aColour, std::size_t(myBytesPerPixel));
	if (myBitsPerPixel == 32)
		pixel[0] = 255;
}

// Mixes each byte, alpha included: 100 towards 200 with a weight of 0.25 gives 75 + 50 = 125.
void QC_Image::BlendPixel(s32 aX, s32 aY, const u8* aColour, f32 aWeight)
{
	if (!PrivInside(aX, aY))
		return;
	u8* pixel = PrivPixel(aX, aY);
	for (s32 i = 0; i < myBytesPerPixel; ++i)
		pixel[i] = PrivToByte(f32(pixel[i]) * (1.0f - aWeight) + f32(aColour[i]) * aWeight);
}

// Takes R, G, B, A in 0..1 and truncates, so 0.5 is stored as 127. An 8-bit image takes red alone,
// and a 16-bit one is left unchanged.
void QC_Image::PutPixelFloat(s32 aX, s32 aY, const f32* aRgba)
{
	if (!PrivInside(aX, aY))
		return;
	u8* pixel = PrivPixel(aX, aY);
	switch (myBitsPerPixel)
	{
	case 8:
		pixel[0] = PrivToByte(aRgba[0] * 255.0f);
		break;
	case 24:
		pixel[0] = PrivToByte(aRgba[0] * 255.0f);
		pixel[1] = PrivToByte(aRgba[1] * 255.0f);
		pixel[2] = PrivToByte(aRgba[2] * 255.0f);
		break;
	case 32:
		pixel[0] = PrivToByte(aRgba[3] * 255.0f);
		pixel[1] = PrivToByte(aRgba[0] * 255.0f);
		pixel[2] = PrivToByte(aRgba[1] * 255.0f);
		pixel[3] = PrivToByte(aRgba[2] * 255.0f);
		break;
	default:
		break;
	}
}

// Steps one pixel at a time along the longer axis, both ends included, and tracks the other axis
// in 16.16 fixed point, rounded by adding half a pixel (32768). From (0, 0) to (4, 2) the slope is
// 32768 and y runs 0, 1, 1, 2, 2. Equal ends draw one pixel.
void QC_Image::DrawLine(s32 aX0, s32 aY0, s32 aX1, s32 aY1, const u8* aColour, f32 anOpacity)
{
	s64 dx = s64(aX1) - aX0;
	s64 dy = s64(aY1) - aY0;
	bool xMajorFlag = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
	s64 majorStart = xMajorFlag ? aX0 : aY0;
	s64 majorDelta = xMajorFlag ? dx : dy;
	s64 minorStart = xMajorFlag ? aY0 : aX0;
	s64 minorDelta = xMajorFlag ? dy : dx;
	s64 majorSize = xMajorFlag ? myWidth : myHeight;
	s64 steps = majorDelta < 0 ? -majorDelta : majorDelta;
	s64 direction = majorDelta < 0 ? -1 : 1;
	s64 slope = steps ? minorDelta * 65536 / steps : 0;

	// Only the steps whose major coordinate lies inside the image can draw,
	// so the walk is limited to them however far the ends lie outside.
	s64 first = 0;
	s64 last = steps;
	if (direction > 0)
	{
		// Going up from x -50 to 200 in a 100-wide image keeps steps 50 to 149, that is x 0 to 99.
		first = majorStart < 0 ? -majorStart : 0;
		last = majorSize - 1 - majorStart < steps ? majorSize - 1 - majorStart : steps;
	}
	else
	{
		// Going down, the bounds change sides: from 150 to -20 in a 100-wide image, steps 51 to
		// 150 give x 99 to 0.
		first = majorStart > majorSize - 1 ? majorStart - (majorSize - 1) : 0;
		last = majorStart < steps ? majorStart : steps;
	}
	for (s64 k = first; k <= last; ++k)
	{
		s64 major = majorStart + k * direction;
		s64 minor = (minorStart * 65536 + 32768 + k * slope) >> 16;
		// Only the major axis has been clipped. A minor value beyond s32 is skipped before the
		// cast; others outside the image are dropped by PutPixel or BlendPixel.
		if (minor < s64(-0x7FFFFFFF) || minor > s64(0x7FFFFFFF))
			continue;
		s32 x = s32(xMajorFlag ? major : minor);
		s32 y = s32(xMajorFlag ? minor : major);
		if (anOpacity >= 1.0f)
			PutPixel(x, y, aColour);
		else
			BlendPixel(x, y, aColour, anOpacity);
	}
}

// Copies aPixel as it is, in storage order and with its own alpha, unlike PutPixel. The run is
// clipped on both sides: aX -3 with a count of 5 fills pixels 0 and 1.
void QC_Image::FillSpan(s32 aX, s32 aY, s32 aCount, const u8* aPixel)
{
	if (aY < 0 || aY >= myHeight || aX >= myWidth || aCount <= 0)
		return;
	s64 start = aX;
	s64 end = s64(aX) + aCount;
	if (end < 0)
		return;
	if (start < 0)
		start = 0;
	if (end > myWidth)
		end = myWidth;
	for (s64 x = start; x < end; ++x)
		std::memcpy(PrivPixel(s32(x), aY), aPixel, std::size_t(myBytesPerPixel));
}

// Fills a 3 x 3 block whose top-left corner is (aX, aY); FillSpan drops what lies outside.
void QC_Image::FillDot(s32 aX, s32 aY, const u8* aPixel)
{
	s64 room = s64(myWidth) - aX;
	s32 count = room < 3 ? s32(room < 0 ? 0 : room) : 3;
	for (s32 row = 0; row < 3; ++row)
	{
		if (s64(aY) + row > s64(0x7FFFFFFF))
			break;
		FillSpan(aX, aY + row, count, aPixel);
	}
}

// Whole coordinates hit a pixel exactly, and x 1.25 mixes 0.75 of pixel 1 with 0.25 of pixel 2.
// The image must not be empty, as the indices would become -1; SampleBilinear and SampleBox check
// that first. aOut takes one float per byte of the pixel.
void QC_Image::PrivSampleBilinearFloat(f32 aX, f32 aY, f32* aOut) const
{
	f32 x = PrivClampCoordinate(aX, myWidth);
	f32 y = PrivClampCoordinate(aY, myHeight);
	f32 fx = x - std::floor(x);
	f32 fy = y - std::floor(y);
	s32 x0 = s32(x) < myWidth - 1 ? s32(x) : myWidth - 1;
	s32 y0 = s32(y) < myHeight - 1 ? s32(y) : myHeight - 1;
	s32 x1 = x0 + 1 < myWidth - 1 ? x0 + 1 : myWidth - 1;
	s32 y1 = y0 + 1 < myHeight - 1 ? y0 + 1 : myHeight - 1;
	const u8* p00 = PrivPixel(x0, y0);
	const u8* p10 = PrivPixel(x1, y0);
	const u8* p01 = PrivPixel(x0, y1);
	const u8* p11 = PrivPixel(x1, y1);
	for (s32 i = 0; i < myBytesPerPixel; ++i)
	{
		aOut[i] = (1.0f - fx) * (1.0f - fy) * f32(p00[i]) + fx * (1.0f - fy) * f32(p10[i]) + (1.0f - fx) * fy * f32(p01[i]) +
			fx * fy * f32(p11[i]);
	}
}

void QC_Image::SampleBilinear(f32 aX, f32 aY, u8* aOut) const
{
	if (myWidth <= 0 || myHeight <= 0)
	{
		std::memset(aOut, 0, std::size_t(myBytesPerPixel));
		return;
	}
	f32 sample[4];
	PrivSampleBilinearFloat(aX, aY, sample);
	for (s32 i = 0; i < myBytesPerPixel; ++i)
		aOut[i] = PrivToByte(sample[i]);
}

// Averages aCountX by aCountY bilinear samples. The sum stays in floats and is cut to a byte once,
// so truncation does not add up over the sub-samples.
void QC_Image::SampleBox(f32 aX, f32 aY, f32 aSubX, f32 aSubY, s32 aCountX, s32 aCountY, u8* aOut) const
{
	if (myWidth <= 0 || myHeight <= 0 || aCountX <= 0 || aCountY <= 0)
	{
		std::memset(aOut, 0, std::size_t(myBytesPerPixel));
		return;
	}
	// A start before the near edge moves the whole grid inwards, whereas sub-samples past the far
	// edge are clamped one by one.
	f32 x = PrivClampCoordinate(aX, myWidth);
	f32 y = PrivClampCoordinate(aY, myHeight);
	f32 sum[4] = {};
	for (s32 b = 0; b < aCountY; ++b)
	{
		for (s32 a = 0; a < aCountX; ++a)
		{
			f32 sample[4];
			PrivSampleBilinearFloat(x + f32(a) * aSubX, y + f32(b) * aSubY, sample);
			for (s32 i = 0; i < myBytesPerPixel; ++i)
				sum[i] += sample[i];
		}
	}
	f32 scale = 1.0f / f32(s64(aCountX) * aCountY);
	for (s32 i = 0; i < myBytesPerPixel; ++i)
		aOut[i] = PrivToByte(sum[i] * scale);
}

// Reads a colour at texture coordinates that repeat outside 0..1. A 16-bit image gives zeros,
// because GetPixelFloat refuses it.
void QC_Image::SampleWrapped(f32 aU, f32 aV, bool aSmoothFlag, f32* aRgbaOut) const
{
	if (myWidth <= 0 || myHeight <= 0)
	{
		std::memset(aRgbaOut, 0, 4 * sizeof(f32));
		return;
	}
	f32 u = PrivWrap(aU) * f32(myWidth);
	f32 v = PrivWrap(aV) * f32(myHeight);
	s32 x = s32(u);
	s32 y = s32(v);
	// When aU is 1, u equals myWidth, which is the first column of the next repeat.
	if (x > myWidth - 1)
		x = 0;
	if (y > myHeight - 1)
		y = 0;
	if (!aSmoothFlag)
	{
		GetPixelFloat(x, y, aRgbaOut);
		return;
	}
	// The 3 x 3 colours around (x, y), neighbours clamped to the image.
	f32 around[3][3][4];
	for (s32 j = 0; j < 3; ++j)
	{
		for (s32 i = 0; i < 3; ++i)
		{
			s32 nx = x + i - 1;
			s32 ny = y + j - 1;
			nx = nx < 0 ? 0 : (nx > myWidth - 1 ? myWidth - 1 : nx);
			ny = ny < 0 ? 0 : (ny > myHeight - 1 ? myHeight - 1 : ny);
			GetPixelFloat(nx, ny, around[j][i]);
		}
	}
	// Quadrant means: top-left, top-right, bottom-right, bottom-left.
	static const s32 ourQuadrant[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	f32 fx = u - std::floor(u);
	f32 fy = v - std::floor(v);
	// The fractions inside the pixel weight the four quadrants: at (0, 0) the top-left mean counts
	// alone, and at (0.5, 0.5) each counts 0.25.
	f32 weights[4] = {std::fabs(fx - 1.0f) * std::fabs(fy - 1.0f), std::fabs(fx) * std::fabs(fy - 1.0f),
		std::fabs(fx) * std::fabs(fy), std::fabs(fx - 1.0f) * std::fabs(fy)};
	f32 total = weights[0] + weights[1] + weights[2] + weights[3];
	for (s32 c = 0; c < 4; ++c)
	{
		f32 value = 0.0f;
		for (s32 q = 0; q < 4; ++q)
		{
			s32 i = ourQuadrant[q][0];
			s32 j = ourQuadrant[q][1];
			f32 mean = (around[j][i][c] + around[j][i + 1][c] + around[j + 1][i][c] + around[j + 1][i + 1][c]) * 0.25f;
			value += mean * weights[q];
		}
		aRgbaOut[c] = total > 0.0f ? value / total : 0.0f;
	}
}

// Replaces each byte in the top-left region by the truncated mean of its 3 x 3 surroundings, once
// per pass. The region is clipped to the image; no passes or an empty image count as success.
bool QC_Image::Blur(s32 aRegionWidth, s32 aRegionHeight, s32 aPasses)
{
	if (aPasses <= 0 || myWidth <= 0 || myHeight <= 0)
		return true;
	s32 regionWidth = aRegionWidth < 0 ? 0 : (aRegionWidth > myWidth ? myWidth : aRegionWidth);
	s32 regionHeight = aRegionHeight < 0 ? 0 : (aRegionHeight > myHeight ? myHeight : aRegionHeight);
	const std::size_t stride = std::size_t(myWidth) * std::size_t(myBytesPerPixel);
	// A region smaller than the image leaves the rest unwritten, so the second buffer is seeded;
	// otherwise those pixels would be lost when it is read or copied back.
	PrivRunPasses(myData, std::size_t(mySize), aPasses, regionWidth < myWidth || regionHeight < myHeight, [&](const u8* from, u8* to)
	{
		for (s32 y = 0; y < regionHeight; ++y)
		{
			for (s32 x = 0; x < regionWidth; ++x)
			{
				for (s32 c = 0; c < myBytesPerPixel; ++c)
				{
					u32 sum = 0;
					for (s32 j = -1; j <= 1; ++j)
					{
						// Clamped to the image, not the region: pixels just outside the region
						// still count, and at an image corner the pixel itself counts four times.
						s32 ny = y + j < 0 ? 0 : (y + j > myHeight - 1 ? myHeight - 1 : y + j);
						for (s32 i = -1; i <= 1; ++i)
						{
							s32 nx = x + i < 0 ? 0 : (x + i > myWidth - 1 ? myWidth - 1 : x + i);
							sum += from[std::size_t(ny) * stride + std::size_t(nx) * myBytesPerPixel + c];
						}
					}
					to[std::size_t(y) * stride + std::size_t(x) * myBytesPerPixel + c] = u8(sum / 9);
				}
			}
		}
	});
	return true;
}

// Closes keyed areas from their borders inwards, one pixel per pass: a keyed pixel takes the mean
// of its neighbours that are not keyed, and one without such neighbours stays keyed for the next
// pass.
bool QC_Image::FillKeyedPixels(u32 aKeyColour, s32 aPasses)
{
	if (aPasses <= 0 || myWidth <= 0 || myHeight <= 0)
		return true;
	// The key's low byte is compared with the pixel's first byte, so at 24 bits 0x00FF00FF matches
	// the bytes FF, 00, FF.
	u8 key[4] = {u8(aKeyColour), u8(aKeyColour >> 8), u8(aKeyColour >> 16), u8(aKeyColour >> 24)};
	for (s32 i = myBytesPerPixel; i < 4; ++i)
		key[i] = 0;
	const std::size_t pixelBytes = std::size_t(myBytesPerPixel);
	const std::size_t stride = std::size_t(myWidth) * pixelBytes;
	static const s32 ourNeighbours[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
	// Each pass copies all pixels across, so no seeding is needed. Neighbours are read from the
	// old buffer, which keeps freshly filled pixels out of the same pass.
	PrivRunPasses(myData, std::size_t(mySize), aPasses, false, [&](const u8* from, u8* to)
	{
		for (s32 y = 0; y < myHeight; ++y)
		{
			for (s32 x = 0; x < myWidth; ++x)
			{
				const u8* pixel = from + std::size_t(y) * stride + std::size_t(x) * pixelBytes;
				u8* out = to + std::size_t(y) * stride + std::size_t(x) * pixelBytes;
				std::memcpy(out, pixel, pixelBytes);
				if (std::memcmp(pixel, key, pixelBytes) != 0)
					continue;
				u32 sum[4] = {};
				u32 found = 0;
				for (const s32* offset : ourNeighbours)
				{
					// At the border the offset clamps back to the pixel itself, which is keyed and
					// so skipped below.
					s32 nx = x + offset[0] < 0 ? 0 : (x + offset[0] > myWidth - 1 ? myWidth - 1 : x + offset[0]);
					s32 ny = y + offset[1] < 0 ? 0 : (y + offset[1] > myHeight - 1 ? myHeight - 1 : y + offset[1]);
					const u8* neighbour = from + std::size_t(ny) * stride + std::size_t(nx) * pixelBytes;
					if (std::memcmp(neighbour, key, pixelBytes) == 0)
						continue;
					++found;
					for (std::size_t c = 0; c < pixelBytes; ++c)
						sum[c] += neighbour[c];
				}
				// Testing found avoids a division by zero; neighbours 10 and 20 beside two keyed
				// ones give 30 / 2 = 15.
				for (std::size_t c = 0; found && c < pixelBytes; ++c)
					out[c] = u8(sum[c] / found);
			}
		}
	});
	return true;
}

// Masks the icon bit by bit with aColour and blends it onto the target, the colour's top byte
// being the weight. Depths must match; an icon wholly outside succeeds with nothing drawn.
bool QC_Image::Stamp(QC_Image* aTarget, const QC_Image* anIcon, s32 aX, s32 aY, u32 aColour)
{
	if (!aTarget || !anIcon || anIcon->myBitsPerPixel != aTarget->myBitsPerPixel)
		return false;
	s64 left = aX < 0 ? 0 : aX;
	s64 top = aY < 0 ? 0 : aY;
	s64 right = s64(aX) + anIcon->myWidth < aTarget->myWidth ? s64(aX) + anIcon->myWidth : aTarget->myWidth;
	s64 bottom = s64(aY) + anIcon->myHeight < aTarget->myHeight ? s64(aY) + anIcon->myHeight : aTarget->myHeight;
	if (left >= right || top >= bottom)
		return true;

	// The colour's channels in the image's byte order: 24 bits R, G, B;
	// 32 bits A, R, G, B (other depths take the low bytes as they are).
	u8 tint[4];
	u32 weight = aColour >> 24;
	switch (aTarget->myBitsPerPixel)
	{
	case 24:
		tint[0] = u8(aColour >> 16);
		tint[1] = u8(aColour >> 8);
		tint[2] = u8(aColour);
		tint[3] = 0;
		break;
	case 32:
		tint[0] = u8(aColour >> 24);
		tint[1] = u8(aColour >> 16);
		tint[2] = u8(aColour >> 8);
		tint[3] = u8(aColour);
		break;
	default:
		tint[0] = u8(aColour);
		tint[1] = u8(aColour >> 8);
		tint[2] = u8(aColour >> 16);
		tint[3] = u8(aColour >> 24);
		break;
	}
	s32 pixelBytes = aTarget->myBytesPerPixel;
	// A shortcut with the same result: at weight 255 the blend below reduces to the tinted value.
	bool copyFlag = weight == 255 && aTarget->myBitsPerPixel == 24;
	for (s64 y = top; y < bottom; ++y)
	{
		for (s64 x = left; x < right; ++x)
		{
			const u8* icon = anIcon->PrivPixel(s32(x - aX), s32(y - aY));
			u8* pixel = aTarget->PrivPixel(s32(x), s32(y));
			// The icon's alpha is ANDed in, not multiplied: 0 hides the pixel and 255 keeps the
			// full weight.
			u32 w = anIcon->myBitsPerPixel == 32 ? (weight & icon[0]) : weight;
			for (s32 c = 0; c < pixelBytes; ++c)
			{
				u32 tinted = u32(tint[c] & icon[c]);
				// A tinted 200 at weight 128 over 100 gives (25600 + 12700) / 255 = 150; weight 0
				// leaves the pixel as it was.
				pixel[c] = copyFlag ? u8(tinted) : u8((tinted * w + u32(pixel[c]) * (255 - w)) / 255);
			}
		}
	}
	return true;
}

// Works on a clone, so the source keeps its depth, size and byte order, and the bitmap is written
// only when conversion and scaling have succeeded.
bool QC_Image::CopyToBitmap(const QC_Image* anImage, QC_ImageBitmap& aBitmap)
{
	if (!anImage || !aBitmap.myBits || aBitmap.myWidth <= 0 || aBitmap.myHeight <= 0 ||
		!PrivValidDepth(u32(aBitmap.myBitsPerPixel)))
		return false;
	s64 bytes = PrivByteSize(u32(aBitmap.myBitsPerPixel), aBitmap.myWidth, aBitmap.myHeight);
	// The count must match exactly, because the copy below writes tight rows; a bitmap with padded
	// rows is refused.
	if (bytes < 0 || u64(bytes) != aBitmap.myByteCount)
		return false;
	QC_Image* copy = Clone(anImage);
	bool doneFlag = copy && copy->ConvertTo(u32(aBitmap.myBitsPerPixel)) &&
		copy->Scale(aBitmap.myWidth, aBitmap.myHeight, false, false);
	if (doneFlag)
	{
		// Comes after conversion and scaling and leaves B, G, R at 24 bits and B, G, R, A at 32
		// for the bitmap.
		copy->SwapRedBlue();
		std::memcpy(aBitmap.myBits, copy->myData, std::size_t(bytes));
	}
	Delete(copy);
	return doneFlag;
}
