# Walkthroughs of levels 16 to 20 (rr_level_walkthrough is defined in levels_walkthrough.cmake).
rr_level_walkthrough(level16 16 pass OPEN 16)
rr_level_walkthrough(level16_mother 16 fail OPEN 16)
