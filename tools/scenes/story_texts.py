"""The story panels that open in the middle of some levels (after a number of
kills) before a new group of enemies comes in, and their speakers' portraits.
(Each level's mission statement, typed on its instruction panel, is in its
row of the level table, levels.py.)
The plot: the Iron Fox robots defend the city from the Black Gear gang, who
steal a power core, take a scientist prisoner and finally bring their own
giant machine into the streets."""

# Story panels: level -> list of (kills at which it opens, text, enemies it brings in).
# The count of the new group is part of the level's kill target (levels.py).
STORIES = {
    5: [(2, "线人：警察局长已经投靠了黑齿轮帮。小心，他派出了更多的人手。", 2)],
    7: [(2, "看守：有人闯进补给点了！快去叫人！\n\n两名援兵从公园另一头赶来了。", 2)],
    9: [(2, "李博士：能源核心能让机甲变得无比强大。绝不能让它落到首领手里！\n\n帮派的护卫正在赶来。", 3)],
    12: [(3, "无线电：这里是指挥中心。帮派的车队改道了，他们派人来拦你。", 2)],
    16: [(3, "首领：钢铁狐狸？有意思。让我的手下好好招待你！", 3)],
    19: [(3, "首领：你以为打败几个手下就赢了？我的巨型机甲早就准备好了！", 3)],
    20: [(3, "李博士：核心的信号越来越强，首领就在附近！\n\n最后的护卫冲了出来。", 3),
         (7, "首领：不可能……我的黑齿轮帮……\n\n最后一批手下做困兽之斗！", 2)],
}

# The story panel's portrait of each speaker (a story's text opens with "speaker：").
PORTRAITS = {"线人": "portrait_informant", "看守": "portrait_guard", "李博士": "portrait_doctor",
             "无线电": "portrait_radio", "首领": "portrait_boss"}


def portrait_of(text):
    speaker = text.split("：", 1)[0]
    if speaker not in PORTRAITS:
        raise ValueError(f"story text names a speaker with no portrait: {speaker!r}")
    return PORTRAITS[speaker]
