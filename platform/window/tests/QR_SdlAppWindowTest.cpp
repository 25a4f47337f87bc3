// The window procedure's messages from SDL's events: one table, checked
// event by event (no window needed: the events are built here).
#include "QR_SdlAppWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace
{
	// Zeroes the whole event union, so each field a case leaves unset reads 0 and a stray value
	// cannot slip into the message.
	SDL_Event AppWindowEvent(u32 aType)
	{
		SDL_Event event;
		std::memset(&event, 0, sizeof(event));
		event.type = aType;
		return event;
	}

	SDL_Event AppWindowWindowEvent(u8 aWindowEvent, s32 aData1, s32 aData2)
	{
		SDL_Event event = AppWindowEvent(SDL_WINDOWEVENT);
		event.window.event = aWindowEvent;
		event.window.windowID = 7;
		event.window.data1 = aData1;
		event.window.data2 = aData2;
		return event;
	}

	// The position is chosen to catch narrowing: -3 must keep its sign, and 40000 is above 32767,
	// so passing it through a signed 16-bit value would give -25536.
	SDL_Event AppWindowButtonEvent(u32 aType, u8 aButton)
	{
		SDL_Event event = AppWindowEvent(aType);
		event.button.button = aButton;
		event.button.windowID = 7;
		event.button.x = -3;
		event.button.y = 40000;
		return event;
	}

	// Parameter, x and y are compared in every case, so a message that does not use one of them
	// must still leave it 0.
	TEST(QR_SdlAppWindow, EveryMappedEventGivesItsMessageAndParameters)
	{
		SDL_Event text = AppWindowEvent(SDL_TEXTINPUT);
		// Two-byte UTF-8 at both ends: C3 A9 decodes to (3 << 6) | 0x29 = 0xE9. The case expects
		// that code point, so only the first character of the text counts.
		std::strcpy(text.text.text, "\xC3\xA9t\xC3\xA9");
		SDL_Event key = AppWindowEvent(SDL_KEYDOWN);
		// Only the scancode is set; the key symbol stays 0, so a translation that read the symbol
		// would fail the case.
		key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
		SDL_Event wheel = AppWindowEvent(SDL_MOUSEWHEEL);
		wheel.wheel.y = -2;
		const struct
		{
			const char* myName;
			SDL_Event myEvent;
			u32 myMessage;
			s64 myParameter;
			s32 myX;
			s32 myY;
		} cases[] = {
			{"focus gained", AppWindowWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, 0, 0), QR_MSG_ACTIVATEAPP, 1, 0, 0},
			{"focus lost", AppWindowWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, 0, 0), QR_MSG_ACTIVATEAPP, 0, 0, 0},
			{"moved", AppWindowWindowEvent(SDL_WINDOWEVENT_MOVED, 10, 20), QR_MSG_MOVE, 0, 10, 20},
			{"size", AppWindowWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480), QR_MSG_SIZE, 0, 640, 480},
			{"close", AppWindowWindowEvent(SDL_WINDOWEVENT_CLOSE, 0, 0), QR_MSG_CLOSE, 0, 0, 0},
			{"quit", AppWindowEvent(SDL_QUIT), QR_MSG_CLOSE, 0, 0, 0},
			{"key", key, QR_MSG_KEYDOWN, SDL_SCANCODE_ESCAPE, 0, 0},
			{"text", text, QR_MSG_CHAR, 0xE9, 0, 0},
			{"left down", AppWindowButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), QR_MSG_LBUTTONDOWN, 0, -3, 40000},
			{"left up", AppWindowButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), QR_MSG_LBUTTONUP, 0, -3, 40000},
			{"right down", AppWindowButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), QR_MSG_RBUTTONDOWN, 0, -3, 40000},
			{"right up", AppWindowButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT), QR_MSG_RBUTTONUP, 0, -3, 40000},
			{"wheel", wheel, QR_MSG_MOUSEWHEEL, -2, 0, 0},
		};
		for (const auto& entry : cases)
		{
			QR_AppMessage message;
			// A refused event ends the test here, as its message has nothing worth comparing; the
			// field checks below carry on after a mismatch.
			ASSERT_TRUE(QR_TranslateAppEvent(entry.myEvent, message)) << entry.myName;
			EXPECT_EQ(entry.myMessage, message.myMessage) << entry.myName;
			EXPECT_EQ(entry.myParameter, message.myParameter) << entry.myName;
			EXPECT_EQ(entry.myX, message.myX) << entry.myName;
			EXPECT_EQ(entry.myY, message.myY) << entry.myName;
		}
	}

	TEST(QR_SdlAppWindow, EventsWithoutAMessageGiveNone)
	{
		// The middle button and the exposed event share their SDL type with mapped events, so the
		// type alone cannot decide: the button or window event code must be looked at too.
		const SDL_Event events[] = {AppWindowButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE),
			AppWindowWindowEvent(SDL_WINDOWEVENT_EXPOSED, 0, 0), AppWindowEvent(SDL_JOYAXISMOTION),
			AppWindowEvent(SDL_USEREVENT)};
		for (const SDL_Event& event : events)
		{
			QR_AppMessage message;
			// Starts from a real message, so the last check passes only if the translation itself
			// resets it to QR_MSG_NONE.
			message.myMessage = QR_MSG_CLOSE;
			EXPECT_FALSE(QR_TranslateAppEvent(event, message)) << event.type;
			EXPECT_EQ(u32(QR_MSG_NONE), message.myMessage);
		}
	}
}
