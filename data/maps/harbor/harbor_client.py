# The harbor's client script: the player side of the mission's scripts.
#
# It keeps the frame count and, once StartDemo() is called (the game events
# screen or the host may call it: OnInit offers it to the host), plays a short presentation over the next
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


# The client movers the units made (their unit data name HarborMover), in
# the order they were made.
movers = []


class HarborMover(player.MoverBase):
    """The client mover of the harbor's scout drones: the drone rides on
    springs of the lighter kind (type 1, two axles), stepped once a frame."""

    WHEEL_PAIRS = 2
    SPRING_TYPE = 1

    def Init(self):
        self.updates = 0
        self.springs = self.InitSpringVehicle(self.WHEEL_PAIRS, self.SPRING_TYPE)
        movers.append(self)

    def Update(self):
        self.updates += 1
        self.UpdatePhysVehicle()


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
    use(movieplayer, "PreloadRAdezi", "movies/harbor/harbor_intro.lws")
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


def EveryOtherFunction():
    """The functions the steps above leave out, once each."""
    here = Vector3(600.0, 0.0, 700.0)
    for module, name, arguments in (
            (player, "PrintTextLocCatIntInt", ("myHarborTitle", 1, 2, 0.4, 0.3, 0xFFFFFF)),
            (player, "ShowMessageBox", ("a", "b", "c", "d", 0, 1.0)),
            (player, "ActivateGuiHandler", ("OrderPalette",)),
            (player, "FlashOrderPaletteButton", ("ORDER_MOVE", 1.0)),
            (player, "FlashReinforcementButton", ("pierSquad", 1.0)),
            (player, "ChooseDropZone", ()),
            (player, "SetActiveObjectiveInBrowser", (1,)),
            (player, "EnableAvailableTANotification", ()),
            (player, "SetTutorialMessage", ("myFirstStep",)),
            (player, "TutorialEnd", ()),
            (player, "TutorialInputEnable", ()),
            (player, "TutorialInputDisable", ()),
            (player, "TutorialMessageBox", ("a", "b")),
            (player, "TutorialInfoMessage", ("a", "b")),
            (player, "TutorialMessageBoxRemove", ("a",)),
            (player, "TutorialInfoMessageRemove", ("a",)),
            (player, "TutorialObjective", ("a", "b", 1, 2, here)),
            (player, "TutorialAddObjectiveMarker", ("a", "b", 1, here)),
            (player, "TutorialGroundMarker", ("a", here, here)),
            (player, "TutorialGroundMarkerRemove", ()),
            (player, "QuickSave", (0, 0)),
            (player, "GetCameraPosition", ()),
            (player, "GetCameraLookAt", ()),
            (player, "GetDistanceToGround", ()),
            (player, "SetCameraPosition", (here,)),
            (player, "SetCameraLookAt", (WATER,)),
            (player, "SetDefaultCameraLookAtPosition", (WATER,)),
            (player, "SetCameraMode", (0, 1.0, here, Vector3(0.3, 1.0, 0.0))),
            (player, "LoadCinematicCamera", ("intro",)),
            (player, "StartCinematicCamera", ()),
            (player, "StopCinematicCamera", ()),
            (player, "Shake", (1.0, 0.5)),
            (player, "GetSelectedUnits", ()),
            (player, "GetSelectedUnit", ()),
            (player, "UndoSelection", ()),
            (player, "CheckKeyDown", (30,)),
            (player, "CheckKeyPressed", (30,)),
            (player, "CheckMouseDown", (0,)),
            (player, "CheckMousePressed", (0,)),
            (player, "World2Screen", (here,)),
            (player, "MouseToWorld", ()),
            (player, "GetInstancePosition", ("lighthouseCamera",)),
            (player, "GetInstanceRadius", ("lighthouseCamera",)),
            (player, "SendPlayerEvent", ("HarborDemo", (1,))),
            (player, "IsSinglePlayer", ()),
            (player, "SendPlayerAction", ("END_OF_CUTSCENE",)),
            (player, "ResetSoundVolumes", ()),
            (player, "ResetSoundVolumesIndividual", (1, 0, 0, 0)),
            (player, "EnableCommandPointSounds", ()),
            (player, "DisableCommandPointSounds", ()),
            (player, "PlaySoundTrack", ("harbor",)),
            (player, "StopSoundTrack", ()),
            (player, "FadeIn", (0, 1.0, 7)),
            (player, "FadeOut", (1.0, 7)),
            (player, "StopFade", ()),
            (player, "OverrideGlobalLodFudge", (2.0,)),
            (player, "OverrideGlobalLodFudgeRelative", (0.0,)),
            (player, "EnableWarFilter", (0,)),
            (player, "AddArea", (here, "WAR")),
            (player, "EnableAutoMoods", (0,)),
            (player, "SetMoodFrame", ("DEFAULT", 1.0)),
            (player, "EnableDZModel", (0, 1)),
            (player, "SetCommandPointVisible", ("pier", 1)),
            (player, "DisableOrderRestrictionMask", ()),
            (player, "DisableTARestriction", ()),
            (player, "EnableEnterBuildingRestriction", ()),
            (player, "DisableEnterBuildingRestriction", ()),
            # The restrictions of the presentation hold again.
            (player, "EnableOrderRestrictionMask", ()),
            (player, "EnableTARestriction", (Vector3(100.0, 0.0, 100.0), Vector3(900.0, 0.0, 900.0))),
            (camera, "GoToPositionAfterRelease", (PIER, WATER)),
            (camera, "PurgeCamera", ()),
            (camera, "EnableFovOverride", (1,)),
            (camera, "GrabCamera", (0,)),
            (camera, "SetCameraType", (object(),)),
            (camera, "GoToPositionNow", (PIER,)),
            (camera, "LookAtPositionNow", (WATER, 0.0)),
            (camera, "LookAngle", (Vector3(0.2, 1.0, 0.0),)),
            (camera, "LookAngleNow", (Vector3(0.2, 1.0, 0.0),)),
            (camera, "ZoomToNow", (50.0,)),
            (camera, "Bank", (0.1,)),
            (camera, "BankNow", (0.0,)),
            (camera, "LookAtUnit", (0, here)),
            (camera, "GoToUnit", (0, here)),
            (camera, "LookAtEffect", (0, here)),
            (camera, "GoToEffect", (0, here)),
            (camera, "LookAtProjectile", (0, here)),
            (camera, "GoToProjectile", (0, here)),
            (camera, "LookAtNamedEffect", ("smoke", here)),
            (camera, "GoToNamedEffect", ("smoke", here)),
            (camera, "LookAtNamedProjectile", ("shell", 1, here)),
            (camera, "GoToNamedProjectile", ("shell", 1, here)),
            (camera, "LookAtUnitNow", (0, here)),
            (camera, "GoToUnitNow", (0, here)),
            (camera, "LookAtEffectNow", (0, here)),
            (camera, "GoToEffectNow", (0, here)),
            (camera, "LookAtProjectileNow", (0, here)),
            (camera, "GoToProjectileNow", (0, here)),
            (camera, "LookAtNamedEffectNow", ("smoke", here)),
            (camera, "GoToNamedEffectNow", ("smoke", here)),
            (camera, "LookAtNamedProjectileNow", ("shell", 1, here)),
            (camera, "GoToNamedProjectileNow", ("shell", 1, here)),
            (camera, "VelocityImpulse", (Vector3(1.0, 0.0, 0.0), 0.5)),
            (camera, "RotationImpulse", (Vector3(0.0, 0.1, 0.0), 0.5)),
            (camera, "ZoomImpulse", (0.1, 0.5)),
            (camera, "BankImpulse", (0.1, 0.5)),
            (camera, "GetRotation", ()),
            (camera, "GetLatestEffectId", ()),
            (camera, "GetLatestProjectileId", ()),
            (camera, "ReleaseCamera", ()),
            (sound, "Pause", ()),
            (sound, "Unpause", ()),
            (sound, "AddTimedMute", ("AMBIENT", 0.0, 1.0, 50, 1.0, 1.0, 1.0)),
            (movieplayer, "PreStartMovieMusic", ("myCinematicsDataFile", "Intro")),
            (movieplayer, "SetGetY", ("lighthouse", 1)),
            (movieplayer, "ReleaseScriptCam", ()),
            (movieplayer, "UnloadRAdezi", ()),
            (gui, "FindWidget", ("CamPosDebugInfo", "myStatusText")),
            (gui, "FindButton", ("CamPosDebugInfo", "myStatusText")),
            (gui, "FindTextLabel", ("CamPosDebugInfo", "myStatusText")),
            (mover_functions, "InitSpringVehicle", (2, 0)),
    ):
        use(module, name, *arguments)


mover_functions = HarborMover()

# The presentation's steps, one a frame; the camera's pose is read after it
# has flown for a while, then the rest of the functions are used.
STEPS = [TextsAndScreens, CameraFlight, SoundsAndMusic, MoviePlayer, GuiTypes, ScriptedMover, Restrictions]
POSE_FRAME = 40


def OnInit():
    # The host's script may start the presentation (ClientPythonCommand).
    results["RegisterHostFunction"] = use(player, "RegisterHostFunction", "StartDemo", "")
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
    elif demo_step == POSE_FRAME + 1:
        EveryOtherFunction()
    demo_step += 1
    return None


def OnStartCameraSweepScript(aStartFlag):
    return None


# The script camera's callbacks while the presentation holds it.
def OnCameraAtTarget(x, y, z):
    results["AtTarget"] = (round(x), round(y), round(z))


def OnScriptCameraAtPosition(x, y, z):
    results["AtPosition"] = results.get("AtPosition", 0) + 1


# The objective browser: how often it closed and how often the depot's
# objective was looked at.
browser_events = {}


def OnObjectiveBrowserClosed():
    browser_events["closed"] = browser_events.get("closed", 0) + 1


def OnDepotObjectiveClicked():
    browser_events["depot"] = browser_events.get("depot", 0) + 1
