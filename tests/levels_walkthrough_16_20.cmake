# Walkthroughs of levels 16 to 20 (rr_level_walkthrough is defined in levels_walkthrough.cmake).
