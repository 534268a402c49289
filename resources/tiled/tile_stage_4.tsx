<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="tile_stage_4" tilewidth="64" tileheight="64" tilecount="80" columns="16">
 <image source="tile_stage_4.png" width="1024" height="320"/>
</tileset>
