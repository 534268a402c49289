<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="game_map_tiles" tilewidth="64" tileheight="64" tilecount="24" columns="8">
 <image source="game_map_tiles.png" width="512" height="192"/>
</tileset>
