"""The city's light at the four hours a level can be set at: the sky, the
ambient light from above and below, the fog that hides the far city, the sun
(or the moon) with its direction, colour and strength, and `night`, how many
of the city's windows are lit. A level's template carries its hour as a
"Light" object (RenderSettings and DirectionalLight), which, enabled after the
level scene's own, is the one drawn while the level plays."""

FOG = {"fogStart": 70, "fogEnd": 280}

HOURS = {
    # Low sun from the east, warm and hazy.
    "morning": {"sky": {"skyTop": [0.36, 0.56, 0.86, 1], "skyHorizon": [0.96, 0.84, 0.72, 1],
                        "ambient": [0.5, 0.5, 0.58, 1], "groundAmbient": [0.34, 0.3, 0.26, 1],
                        "fogColor": [0.9, 0.84, 0.78, 1], "night": 0},
                "sun": {"rotation": [24, -70, 0], "color": [1, 0.88, 0.72, 1], "intensity": 1.0}},
    # High sun, clear blue.
    "noon": {"sky": {"skyTop": [0.25, 0.5, 0.9, 1], "skyHorizon": [0.78, 0.86, 0.96, 1],
                     "ambient": [0.5, 0.54, 0.64, 1], "groundAmbient": [0.32, 0.3, 0.26, 1],
                     "fogColor": [0.76, 0.84, 0.94, 1], "night": 0},
             "sun": {"rotation": [62, -35, 0], "color": [1, 0.96, 0.88, 1], "intensity": 1.08}},
    # The sun going down in the west: orange light, long shadows, the first windows lit.
    "dusk": {"sky": {"skyTop": [0.2, 0.24, 0.5, 1], "skyHorizon": [0.98, 0.6, 0.4, 1],
                     "ambient": [0.44, 0.38, 0.48, 1], "groundAmbient": [0.26, 0.21, 0.21, 1],
                     "fogColor": [0.78, 0.56, 0.5, 1], "night": 0.5},
             "sun": {"rotation": [14, 110, 0], "color": [1, 0.62, 0.36, 1], "intensity": 0.95}},
    # Moonlight: a dark blue sky with stars, most windows lit, the street lamps and
    # the cars' lights glowing.
    "night": {"sky": {"skyTop": [0.02, 0.03, 0.09, 1], "skyHorizon": [0.12, 0.15, 0.28, 1],
                      "ambient": [0.24, 0.27, 0.4, 1], "groundAmbient": [0.1, 0.1, 0.13, 1],
                      "fogColor": [0.1, 0.12, 0.22, 1], "night": 1},
              "sun": {"rotation": [42, 150, 0], "color": [0.6, 0.7, 1, 1], "intensity": 0.5}},
}


def light(hour, shadow_distance=50):
    """The "Light" object of a level set at `hour`."""
    h = HOURS[hour]
    return {"name": "Light", "rotation": h["sun"]["rotation"], "components": [
        {"type": "RenderSettings", **h["sky"], "fog": True, **FOG},
        {"type": "DirectionalLight", "color": h["sun"]["color"], "intensity": h["sun"]["intensity"], "shadows": True,
         "shadowDistance": shadow_distance}]}
