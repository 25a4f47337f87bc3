# The harbor's client script: the player side of the mission's scripts.
#
# It keeps the frame count and, once StartDemo() is called (the game events
# screen or the host may call it), plays a short presentation over the next
# frames that uses every group of the client functions: texts and screens,
# the script camera flying to the pier, sounds and music, the movie player,
# the GUI types, a scripted mover and the order restrictions. Each function
# used is counted in "calls"; what a call raised is kept in "errors" by name.

import tvn.player as player
from tvn.player import camera, gui, movieplayer, sound
from tvn.common.math import Vector3

frame = 0
demo_step = -1
calls = {}
errors = {}
results = {}

# The pier, where the camera flies to, and a point on the water to look at.
PIER = Vector3(640.0, 60.0, 720.0)
WATER = Vector3(700.0, 0.0, 900.0)


def use(aModule, aName, *someArguments):
    calls[aName] = calls.get(aName, 0) + 1
    try:
        return getattr(aModule, aName)(*someArguments)
    except Exception as error:
        errors[aName] = "%s: %s" % (type(error).__name__, error)
        return None


class HarborMover(player.MoverBase):
    """A client mover of the harbor's script vehicles."""


def TextsAndScreens():
    results["write"] = use(player, "write", "Harbor watch: the tide turns")
    results["PrintText"] = use(player, "PrintText", "Hold the pier", 0.4, 0.1, 0xFFFFFF)
    use(player, "PrintTextBig", "Harbor watch", 0.4, 0.05, 0xFFFFFF, 200)
    use(player, "PrintTextLoc", "myHarborTitle", 0, 0.4, 0.2, 0xFFFFFF)
    use(player, "PrintTextLocCatInt", "myHarborTitle", 3, 0.4, 0.25, 0xFFFFFF)
    use(player, "PostScreenMessage", "The fog lifts")
    use(player, "ShowTipText", "myFirstTip")
    use(player, "FlashWidget", "OrderPalette", "myButton_Order1", 2.0)
    use(player, "ShowTutorialHelper", 8)
    use(player, "HideAllTutorialHelpers")
    use(player, "TutorialStart")


def CameraFlight():
    use(camera, "GrabCamera", 0)
    use(camera, "GoToPosition", PIER)
    use(camera, "LookAtPosition", WATER)
    use(camera, "ZoomTo", 60.0)
    results["IsActive"] = use(camera, "IsActive")


def SoundsAndMusic():
    use(sound, "SetVolume", "MUSIC", 0.5, 0.0)
    results["GetVolume"] = use(sound, "GetVolume", "MUSIC")
    use(sound, "Play", "sounds/match/amb_birds.wav", PIER)
    use(player, "SetSoundVolumes", 1.0, -1.0, -1.0, -1.0)
    use(player, "PlayMusicEvent", "start")


def MoviePlayer():
    use(movieplayer, "PreloadRAdezi", "movies/harbor_intro.ice")
    use(movieplayer, "LoadRAdezi", "myCinematicsDataFile", "Intro")
    use(movieplayer, "ControlScriptCam", "harbor_intro_camera")


def GuiTypes():
    results["FindGui"] = use(gui, "FindGui", "CamPosDebugInfo")
    colour = gui.Color()
    colour.A = 255
    colour.G = 200
    results["Color"] = (colour.A, colour.R, colour.G, colour.B)


def ScriptedMover():
    mover = HarborMover()
    use(mover, "UpdatePhysVehicle")


def Restrictions():
    # The mask allows orders on the western half of the map only.
    use(player, "LoadOrderRestrictionMask", "maps/harbor/harbor_order_mask.tga")
    use(player, "EnableOrderRestrictionMask")
    use(player, "EnableTARestriction", Vector3(100.0, 0.0, 100.0), Vector3(900.0, 0.0, 900.0))


def CameraPose():
    position = use(camera, "GetPosition")
    results["CameraPosition"] = (position.x, position.y, position.z) if position is not None else None
    results["CameraFov"] = use(camera, "GetFov")
    use(camera, "ReleaseCamera")


# The presentation's steps, one a frame; the camera's pose is read after it
# has flown for a while.
STEPS = [TextsAndScreens, CameraFlight, SoundsAndMusic, MoviePlayer, GuiTypes, ScriptedMover, Restrictions]
POSE_FRAME = 40


def OnInit():
    return None


def StartDemo():
    global demo_step
    demo_step = 0


def OnUpdate():
    global frame, demo_step
    frame += 1
    if demo_step < 0:
        return None
    if demo_step < len(STEPS):
        STEPS[demo_step]()
    elif demo_step == POSE_FRAME:
        CameraPose()
    demo_step += 1
    return None


def OnStartCameraSweepScript(aStartFlag):
    return None
