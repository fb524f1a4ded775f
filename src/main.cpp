// Returns at once, opening no window and running no application.
int main(){}
